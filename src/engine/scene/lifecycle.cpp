/*
 * Moves components through their stages and decides when their hooks run. A change of active flags
 * first updates the tree, then reconciles the affected components by priority; those enabled for
 * the first time wait in `dueToStart` until StartDue. Destruction runs the disable and destroy
 * hooks, expires the target so that references to it read as null, and parks its memory in
 * `remains`, which EndFrame frees. Since a hook may create, disable or destroy objects, state is
 * written before a hook runs and checked again after it.
 */
#include "engine/scene/lifecycle.h"

#include <algorithm>

#include "engine/scene/component.h"
#include "engine/scene/routine_scheduler.h"
#include "engine/scene/scenes.h"

namespace zentrox {
namespace {

struct Sentence {
    Ref<Referent> target;
    double time;
};

[[clang::no_destroy]] std::vector<Ref<Component>> dueToStart;
[[clang::no_destroy]] std::vector<Sentence> sentences;
/// Destroyed, but kept in memory to the end of the frame: their code may still be on the stack.
[[clang::no_destroy]] std::vector<std::unique_ptr<Referent>> remains;

void SortByPriority(std::vector<Ref<Component>>& components) {
    // Nulls go first, because the sort reads through each reference. Lower priorities lead, and
    // equal ones keep their order.
    std::erase(components, nullptr);
    std::ranges::stable_sort(components, {},
                             [](const auto& component) { return component->componentClass().priority; });
}

void ForEachAlive(const std::vector<Ref<Component>>& components, auto call) {
    for (const Ref<Component>& component : components) {
        // Tested just before each call, because an earlier call may have destroyed a later
        // component.
        if (component) {
            call(*component);
        }
    }
}

}  // namespace

std::array<HookList, kListedHookCount>& Lifecycle::HookLists() {
    // The order must match the values of `Hook`, because Call uses the hook as an index.
    [[clang::no_destroy]] static std::array lists{HookList(Hook::Step, "OnStep", &Component::OnStep),
                                                  HookList(Hook::Frame, "OnFrame", &Component::OnFrame),
                                                  HookList(Hook::LateFrame, "OnLateFrame", &Component::OnLateFrame)};
    return lists;
}

void Lifecycle::SetListed(Component& component, bool listed) {
    // Acts on a change only, so that no component is added twice or removed from a place it does
    // not hold.
    if (std::exchange(component._isListed, listed) == listed) {
        return;
    }
    for (HookList& list : HookLists()) {
        if (component._class->Has(list.hook())) {
            listed ? list.Add(component) : list.Remove(component);
        }
    }
}

void Lifecycle::Reconcile(Component& component) {
    using Stage = Component::Stage;
    if (component._stage == Stage::New && component._object->_activeInHierarchy && !component.isDestroyed()) {
        // While OnCreate runs, the stage is Creating, so a nested Reconcile can neither create
        // again nor enable. Enabling is left to the outer call.
        component._stage = Stage::Creating;
        Guarded(component, "OnCreate", [&] { component.OnCreate(); });
        // OnCreate may have destroyed the component, and the stage Destroying must not go back to
        // Created.
        if (component._stage == Stage::Creating) {
            component._stage = Stage::Created;
        }
    }

    const bool canRun = component._stage == Stage::Created || component._stage == Stage::Started;
    const bool shouldRun = canRun && component._enabled && component._object->_activeInHierarchy;
    // The flag changes before the hooks run, so a nested call sees the new state and does not
    // repeat them.
    if (std::exchange(component._isRunning, shouldRun) == shouldRun) {
        return;
    }
    // A component that has not started stays unlisted here; Start lists it.
    SetListed(component, shouldRun && component._stage == Stage::Started);
    if (!shouldRun) {
        Guarded(component, "OnDisable", [&] { component.OnDisable(); });
        return;
    }
    if (component._stage == Stage::Created) {
        // Disabling and enabling again before the start queues the component twice. The stage
        // check in Start drops the second entry.
        dueToStart.emplace_back(component);
    }
    Guarded(component, "OnEnable", [&] { component.OnEnable(); });
}

void Lifecycle::UpdateActiveFlags(SceneObject& object, std::vector<Ref<Component>>& changed) {
    const bool active =
        object._activeSelf && !object._isDying && (!object._parent || object._parent->_activeInHierarchy);
    // If this object's state is unchanged, so is that of its descendants, and the walk can stop
    // here.
    if (std::exchange(object._activeInHierarchy, active) == active) {
        return;
    }
    for (const auto& component : object._components) {
        component->StopAllRoutines();
        // Collected rather than reconciled here, because a hook could change the lists being
        // walked.
        changed.emplace_back(component.get());
    }
    for (const auto& child : object._children) {
        UpdateActiveFlags(*child, changed);
    }
}

void Lifecycle::RefreshActivation(SceneObject& object) {
    std::vector<Ref<Component>> changed;
    UpdateActiveFlags(object, changed);
    SortByPriority(changed);
    ForEachAlive(changed, &Reconcile);
}

void Lifecycle::Start(Component& component) {
    if (component._stage != Component::Stage::Created || !component._isRunning || component._isDoomed) {
        return;
    }
    component._stage = Component::Stage::Started;
    // Listed before OnStart, so that if this hook disables the component, Reconcile can take it
    // off the lists again.
    SetListed(component, true);
    Guarded(component, "OnStart", [&] {
        component.OnStart();
        if (!component.isDestroyed()) {
            component.StartRoutine(component.OnStartRoutine());
        }
    });
}

void Lifecycle::StartDue() {
    // Start hooks may enable more components. These land in the emptied `dueToStart` and start in
    // another round, until none are left.
    while (!dueToStart.empty()) {
        std::vector<Ref<Component>> due = std::exchange(dueToStart, {});
        SortByPriority(due);
        ForEachAlive(due, &Start);
    }
}

void Lifecycle::Call(Hook hook) {
    StartDue();
    HookLists().at(static_cast<size_t>(hook)).CallAll();
}

void Lifecycle::NotifyPause(bool paused) {
    ForEachAlive(Scenes::FindAll<Component>(), [paused](Component& component) {
        Guarded(component, "OnApplicationPause", [&] { component.OnApplicationPause(paused); });
    });
}

void Lifecycle::NotifyQuit() {
    ForEachAlive(Scenes::FindAll<Component>(), [](Component& component) {
        Guarded(component, "OnApplicationQuit", [&] { component.OnApplicationQuit(); });
    });
}

void Lifecycle::DestroyLater(Ref<Referent> target, float delay) {
    if (!target) {
        return;
    }
    // At time 10, a delay of 2 gives 12. A delay of 0 or less gives 0, which is due at the next
    // EndFrame.
    sentences.push_back({target, delay > 0 ? Time::exactNow() + delay : 0});
    if (delay > 0) {
        return;
    }
    // What is about to go does not start: a duplicate manager must not begin its work.
    if (const Ref<SceneObject> object = target.As<SceneObject>()) {
        ForEachAlive(object->GetComponents<Component>(), [](Component& component) { component._isDoomed = true; });
    } else {
        target.As<Component>()->_isDoomed = true;
    }
}

void Lifecycle::CallDestroyHook(Component& component) {
    using Stage = Component::Stage;
    // Setting the stage first lets OnDestroy run at most once. It also makes Reconcile find that
    // the component cannot run, so OnDisable comes first if it was running. A component still New
    // gets neither hook, as it never had OnCreate.
    const Stage stage = std::exchange(component._stage, Stage::Destroying);
    if (stage != Stage::New && stage != Stage::Destroying) {
        Reconcile(component);
        Guarded(component, "OnDestroy", [&] { component.OnDestroy(); });
    }
}

void Lifecycle::DestroyNow(Component& component) {
    SceneObject& object = component.object();
    if (&component == &object.transform()) {
        Log::Error("{0}: a transform goes only with its object", object.path());
        return;
    }
    CallDestroyHook(component);
    // OnDestroy may itself have destroyed the component or its object, and then nothing is left to
    // remove here.
    if (component.isDestroyed()) {
        return;
    }
    component.Expire();
    std::erase(object._moveWatchers, &component);
    const auto place = std::ranges::find(object._components, &component, &std::unique_ptr<Component>::get);
    // Ownership moves to `remains` before the emptied slot is erased, so the component's memory
    // outlives the hooks now running.
    remains.push_back(std::move(*place));
    object._components.erase(place);
}

void Lifecycle::DestroyNow(SceneObject& object) {
    if (object.isTemplate()) {
        Log::Error("{0} is a template and cannot be destroyed", object.path());
        return;
    }
    if (std::exchange(object._isDying, true)) {
        return;
    }
    // The dying flag makes the whole tree inactive, so running components get OnDisable here,
    // before the destroy hooks below.
    RefreshActivation(object);

    // In reverse order of priority, so that the engine's components serve the game's to the last.
    std::vector<Ref<Component>> components = object.GetComponentsInChildren<Component>(true);
    std::ranges::stable_sort(components, std::greater{}, [](const auto& each) { return each->_class->priority; });
    ForEachAlive(components, [&object](Component& component) {
        // Under a parent, a component that a hook has moved out of the dying tree is passed over.
        if (component.transform().IsUnder(object.transform()) || !object._parent) {
            CallDestroyHook(component);
        }
    });
    if (object.isDestroyed()) {
        return;
    }

    object.Visit(true, [](SceneObject& dead) {
        for (const auto& component : dead._components) {
            component->Expire();
        }
        dead.Expire();
    });
    if (object._parent) {
        remains.push_back(object.LeaveParent());
        object._parent->NotifyChildrenChanged();
    }
}

void Lifecycle::EndFrame() {
    // By index, because destroy hooks may pass more sentences.
    for (size_t index = 0; index < sentences.size(); ++index) {
        // Copied, because a destroy hook that adds a sentence may move the vector's elements.
        if (const Sentence sentence = sentences[index]; sentence.time <= Time::exactNow()) {
            // The target is either an object or a component, so at least one cast gives null,
            // which the free DestroyNow ignores.
            zentrox::DestroyNow(sentence.target.As<SceneObject>());
            zentrox::DestroyNow(sentence.target.As<Component>());
        }
    }
    // Also drops delayed sentences whose target has died in some other way.
    std::erase_if(sentences, [](const Sentence& sentence) { return !sentence.target; });

    // Routines go before `remains`, so that destructors of their locals still find a dead owner's
    // memory in place.
    RoutineScheduler::Sweep();
    // `remains` is already empty when the old list is destroyed, so a destructor that adds to it
    // does not disturb the list being freed.
    std::exchange(remains, {});
    Scenes::ReleaseUnloaded();
}

void Destroy(Ref<SceneObject> object, float delay) { Lifecycle::DestroyLater(object, delay); }
void Destroy(Ref<Component> component, float delay) { Lifecycle::DestroyLater(component, delay); }

void DestroyNow(Ref<SceneObject> object) {
    if (object) {
        Lifecycle::DestroyNow(*object);
    }
}

void DestroyNow(Ref<Component> component) {
    if (component) {
        Lifecycle::DestroyNow(*component);
    }
}

}  // namespace zentrox
