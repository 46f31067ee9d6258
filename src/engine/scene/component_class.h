#pragma once

#include <climits>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/component_base.h"

/// Lets content name a component class. Put it in the class's source file.
#define REGISTER_COMPONENT(Class)                             \
    [[maybe_unused]] static const bool kIsRegistered##Class = \
        ::zentrox::ComponentClass::Register(#Class, ::zentrox::ComponentClass::Of<Class>())

namespace zentrox {

/// What the engine knows of a component class.
struct ComponentClass {
    constexpr ComponentClass(std::unique_ptr<Component> (*make)(), int priority, uint8_t hooks)
        : make(make), priority(priority), hooks(hooks) {}

    std::unique_ptr<Component> (*make)();
    int priority;
    uint8_t hooks;

    bool Has(Hook hook) const { return (hooks & Bit(hook)) != 0; }

    /// `component`, which must be of this class, as a `T` (the class, a base or an interface of it), or null. The
    /// answer is that of `dynamic_cast`, asked once for each class and `T`: all objects of a class are laid out alike.
    template <class T>
    T* Cast(Component& component) const;

    template <class T>
    static const ComponentClass& Of() {
        // Never destroyed, as objects held by statics look components up until the process ends.
        [[clang::no_destroy]] static constinit ComponentClass kClass{
            []() -> std::unique_ptr<Component> { return std::make_unique<T>(); }, T::kPriority, HookProbe<T>::Hooks()};
        return kClass;
    }

    static bool Register(std::string_view name, const ComponentClass& componentClass);
    static const ComponentClass* Find(std::string_view name);

private:
    static constexpr int32_t kUnasked = INT32_MIN;
    static constexpr int32_t kNone = INT32_MAX;

    static constexpr uint8_t Bit(Hook hook) { return 1 << static_cast<int>(hook); }

    /// A small number for each class or interface that look-ups ask for.
    template <class T>
    static size_t CastSlot() {
        static const size_t slot = NextCastSlot();
        return slot;
    }

    static size_t NextCastSlot();

    /// How far from its `Component` an object of this class keeps each `T` that has been asked for, by `CastSlot<T>`.
    mutable std::vector<int32_t> _casts;

    /// A hook that no class has overridden is still a member of `Component`, and the type of its address says so.
    template <class T>
    struct HookProbe : T {
        using Inherited = void (Component::*)();

        static constexpr uint8_t Hooks() {
            const bool lacksStep = requires { Inherited{&HookProbe::OnStep}; };
            const bool lacksFrame = requires { Inherited{&HookProbe::OnFrame}; };
            const bool lacksLateFrame = requires { Inherited{&HookProbe::OnLateFrame}; };
            const bool lacksTransformChanged = requires { Inherited{&HookProbe::OnTransformChanged}; };
            return (lacksStep ? 0 : Bit(Hook::Step)) | (lacksFrame ? 0 : Bit(Hook::Frame)) |
                   (lacksLateFrame ? 0 : Bit(Hook::LateFrame)) |
                   (lacksTransformChanged ? 0 : Bit(Hook::TransformChanged));
        }
    };
};

template <class T>
T* ComponentClass::Cast(Component& component) const {
    if constexpr (std::is_base_of_v<std::remove_cv_t<T>, Component>) {
        return &component;
    } else {
        const size_t slot = CastSlot<std::remove_cv_t<T>>();
        if (slot >= _casts.size()) {
            _casts.resize(slot + 1, kUnasked);
        }
        int32_t& offset = _casts[slot];
        char* const start = reinterpret_cast<char*>(&component);
        if (offset == kUnasked) {
            T* const found = dynamic_cast<T*>(&component);
            offset = found ? static_cast<int32_t>(reinterpret_cast<const char*>(found) - start) : kNone;
        }
        return offset == kNone ? nullptr : reinterpret_cast<T*>(start + offset);
    }
}

}  // namespace zentrox
