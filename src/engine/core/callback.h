#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <type_traits>

#include "engine/core/ref.h"

namespace zentrox {

/// Something to call later. With an owner that is a `Referent`, it does nothing once the owner is gone. Two callbacks
/// made of the same object and method are equal.
///
///     Callback<int> onPick{this, &Menu::Pick};
///     Callback<> onClose{this, [this] { Hide(); }};
template <class... Args>
class Callback {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    template <std::invocable<Args...> Function>
        requires(!std::same_as<Function, Callback>)
    Callback(Function function) : _function(std::move(function)) {}

    template <class Owner, class Function>
    Callback(Owner* owner, Function function) : _owner(IdentityOf(owner)) {
        if constexpr (std::derived_from<Owner, Referent>) {
            _lifetime = owner->referentId();
        }
        if constexpr (std::is_member_function_pointer_v<Function>) {
            static_assert(sizeof function <= sizeof _method);
            std::memcpy(_method.data(), &function, sizeof function);
            _function = [owner, function](Args... args) { (owner->*function)(std::forward<Args>(args)...); };
        } else {
            _function = std::move(function);
        }
    }

    /// False when empty or when the owner is gone.
    explicit operator bool() const { return _function && (_lifetime.slot == 0 || _lifetime.referent()); }

    void operator()(Args... args) const {
        if (*this) {
            _function(std::forward<Args>(args)...);
        }
    }

    template <class Owner>
    bool IsOwnedBy(const Owner* owner) const {
        return _owner == IdentityOf(owner);
    }

    bool operator==(const Callback& other) const {
        return _method != Method{} && _method == other._method && _owner == other._owner &&
               _lifetime == other._lifetime;
    }

private:
    using Method = std::array<char, 2 * sizeof(void*)>;

    /// One address for an object, through whichever of its bases it is named.
    template <class Owner>
    static const void* IdentityOf(const Owner* owner) {
        if constexpr (std::derived_from<Owner, Referent>) {
            return static_cast<const Referent*>(owner);
        } else {
            return owner;
        }
    }

    std::function<void(Args...)> _function;
    const void* _owner = nullptr;
    Referent::Id _lifetime;
    Method _method{};
};

}  // namespace zentrox
