#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/component_base.h"

/// Lets content name a component class. Put it in the class's source file.
#define REGISTER_COMPONENT(Class)                             \
    [[maybe_unused]] static const bool kIsRegistered##Class = \
        ::zentrox::ComponentClass::Register(#Class, ::zentrox::ComponentClass::Of<Class>())

namespace zentrox {

/// What the engine knows of a component class.
struct ComponentClass {
    std::unique_ptr<Component> (*make)();
    int priority;
    uint8_t hooks;

    bool Has(Hook hook) const { return (hooks & Bit(hook)) != 0; }

    template <class T>
    static const ComponentClass& Of() {
        static constexpr ComponentClass kClass{[]() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
                                               T::kPriority, HookProbe<T>::Hooks()};
        return kClass;
    }

    static bool Register(std::string_view name, const ComponentClass& componentClass);
    static const ComponentClass* Find(std::string_view name);

private:
    static constexpr uint8_t Bit(Hook hook) { return 1 << static_cast<int>(hook); }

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

}  // namespace zentrox
