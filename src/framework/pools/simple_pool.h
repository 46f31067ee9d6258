#pragma once

#include <vector>

namespace zentrox {

/// Recycles plain items, such as references to the particles of a UI effect.
template <class T>
class SimplePool {
public:
    int activeCount() const { return static_cast<int>(particlesActive.size()); }
    const std::vector<T>& active() const { return particlesActive; }

    /// A free item, or a new one from `factory`.
    template <class Factory>
    T Emit(Factory factory) {
        if (particlesPool.empty()) {
            return particlesActive.emplace_back(factory());
        }
        particlesActive.push_back(particlesPool.back());
        particlesPool.pop_back();
        return particlesActive.back();
    }

    /// Updates every item in use. Those for which `update` answers false are freed, then passed to `deactivate`.
    template <class UpdateItem, class Deactivate>
    void Update(UpdateItem update, Deactivate deactivate) {
        const size_t firstFreed = particlesPool.size();
        std::erase_if(particlesActive, [&](T& item) {
            const bool isOver = !update(item);
            if (isOver) {
                particlesPool.push_back(item);
            }
            return isOver;
        });
        for (size_t index = firstFreed; index < particlesPool.size(); ++index) {
            deactivate(particlesPool[index]);
        }
    }

private:
    std::vector<T> particlesPool;
    std::vector<T> particlesActive;
};

}  // namespace zentrox
