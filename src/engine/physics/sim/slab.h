#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZENTROX_ADDRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZENTROX_ADDRESS_SANITIZED 1
#endif
#endif

namespace zentrox {

#ifdef ZENTROX_ADDRESS_SANITIZED
inline constexpr bool kAddressSanitized = true;
#else
inline constexpr bool kAddressSanitized = false;
#endif

/// Gives a class its own store, where its objects lie side by side in blocks instead of among everything else on the
/// heap. The simulation walks all its bodies, shapes and joints several times a step; packed, they stay in the cache.
/// A freed place is the next one given out. Under the address sanitizer each object has its own allocation, so that a
/// use after free is still caught.
template <typename T>
class Slabbed {
public:
    static void* operator new(std::size_t size) {
        if constexpr (kAddressSanitized) {
            return ::operator new(size, std::align_val_t{alignof(T)});
        }
        return store().Take(size);
    }

    static void operator delete(void* object) {
        if constexpr (kAddressSanitized) {
            ::operator delete(object, std::align_val_t{alignof(T)});
        } else if (object) {
            store().Give(object);
        }
    }

private:
    static constexpr std::size_t kPerBlock = 256;

    class Store {
    public:
        void* Take(std::size_t size) {
            if (size != sizeof(T)) {
                throw std::bad_alloc();  // a larger subclass has no place here
            }
            const std::lock_guard lock(_mutex);
            if (!_free) {
                auto& block = _blocks.emplace_back(std::make_unique<Place[]>(kPerBlock));
                for (std::size_t i = kPerBlock; i-- > 0;) {
                    block[i].next = _free;
                    _free = &block[i];
                }
            }
            return std::exchange(_free, _free->next);
        }

        void Give(void* object) {
            const std::lock_guard lock(_mutex);
            auto* place = static_cast<Place*>(object);
            place->next = _free;
            _free = place;
        }

    private:
        union Place {
            Place* next;
            alignas(T) std::byte bytes[sizeof(T)];
        };

        std::mutex _mutex;
        std::vector<std::unique_ptr<Place[]>> _blocks;
        Place* _free = nullptr;
    };

    /// Never destroyed, as objects may still be freed while the program exits.
    static Store& store() {
        static Store* const kStore = new Store;
        return *kStore;
    }
};

}  // namespace zentrox
