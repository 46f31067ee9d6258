#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/component_base.h"

namespace zentrox {

/// Takes the answer of an operation that ends later, and drops it if the component that asked is gone by then.
template <class T>
class BehaviorAction {
public:
    /// For a caller that does not care about the answer.
    BehaviorAction() = default;
    BehaviorAction(std::function<void(T)> action, Ref<Component> parent) : _parent(parent) {
        AddAction(std::move(action));
    }

    void AddAction(std::function<void(T)> action) {
        if (action) {
            _actions.push_back(std::move(action));
        }
    }

    /// The owner need not be active.
    void Do(const T& argument) const {
        if (!_parent) {
            return;
        }
        // A copy, because an action may replace this very object.
        for (const auto& action : std::vector(_actions)) {
            action(argument);
        }
    }

private:
    Ref<Component> _parent;
    std::vector<std::function<void(T)>> _actions;
};

}  // namespace zentrox
