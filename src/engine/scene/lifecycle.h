#pragma once

#include <array>
#include <vector>

#include "engine/scene/hook_list.h"

namespace zentrox {

/// Takes components from creation to destruction, and calls their hooks. For the engine only.
class Lifecycle {
public:
    /// Calls whichever of the create, enable and disable hooks the component's state now asks for. Hooks may re-enter.
    static void Reconcile(Component& component);
    /// Brings a tree in line with its active flags, then reconciles what that changed.
    static void RefreshActivation(SceneObject& object);

    /// Starts the components that are due, then calls the hook.
    static void Call(Hook hook);
    static void StartDue();
    static void NotifyPause(bool paused);
    static void NotifyQuit();

    static void DestroyLater(Ref<Referent> target, float delay);
    static void DestroyNow(SceneObject& object);
    static void DestroyNow(Component& component);
    /// Carries out the destructions that are due, and releases the memory of all that died in this frame.
    static void EndFrame();

private:
    static std::array<HookList, kListedHookCount>& HookLists();
    static void SetListed(Component& component, bool listed);
    static void Start(Component& component);
    static void CallDestroyHook(Component& component);
    static void UpdateActiveFlags(SceneObject& object, std::vector<Ref<Component>>& changed);
};

}  // namespace zentrox
