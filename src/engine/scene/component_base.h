#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/routine.h"

namespace zentrox {

class ActionList;
class FieldList;
class SceneObject;
class Transform;
struct ComponentClass;

/// The hooks that cost nothing unless a class overrides them. The first three are called from lists.
enum class Hook { Step, Frame, LateFrame, TransformChanged };
inline constexpr size_t kListedHookCount = 3;

/// A piece of behaviour or data on a scene object. Whatever a hook throws is logged, and the game goes on.
class Component : public Referent {
public:
    /// Classes with a lower priority are created, started and called first. Hide this in a subclass to change it.
    static constexpr int kPriority = 0;

    SceneObject& object() const { return *_object; }
    Transform& transform() const;
    /// The object's name.
    const std::string& name() const;
    const ComponentClass& componentClass() const { return *_class; }
    /// The object's path and the component's class, for messages.
    std::string Describe() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return _isRunning; }
    /// The create hook has been called.
    bool isCreated() const { return _stage != Stage::New; }

    /// Runs the routine up to its first wait. It ends when the object is deactivated or the component destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines() { ++_routineEpoch; }

    /// As the object's look-ups of the same names.
    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    Ref<T> GetComponentInParent() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;

    /// What content, cloning and animation reach of a component.
    FieldList fieldList();
    ActionList actionList();
    /// To be called after writing through `fieldList`.
    void NotifyFieldsChanged();

protected:
    /// Names the data fields. An override calls its base class's first.
    virtual void ListFields(FieldList&) {}
    /// Names the methods that content may bind a control to.
    virtual void ListActions(ActionList&) {}

    /// Once, when the object is first active, even if the component is disabled.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    /// Once, later than `OnEnable` and before the first step or frame.
    virtual void OnStart() {}
    /// The start hook for a start that has to wait.
    virtual Routine OnStartRoutine() { return {}; }
    /// Before the solver, in every physics step.
    virtual void OnStep() {}
    virtual void OnFrame() {}
    /// After the routines and animators, before drawing.
    virtual void OnLateFrame() {}
    virtual void OnDisable() {}
    /// Only if `OnCreate` was called. References into the dying tree still hold.
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // The notices below also reach disabled components, once they are created.

    /// An animator has written to the fields.
    virtual void OnFieldsChanged() {}
    /// The object or an ancestor was moved, turned or scaled, other than by `Transform::SetPoseQuietly`. Take note
    /// only: the tree must not change here.
    virtual void OnTransformChanged() {}
    /// The object or an ancestor has a new parent.
    virtual void OnParentChanged() {}
    /// A child came, went, was reordered, or was switched on or off.
    virtual void OnChildrenChanged() {}
    virtual void OnLayerChanged() {}

private:
    friend class HookList;
    friend class Lifecycle;
    friend class RoutineScheduler;
    friend class SceneObject;
    friend class Transform;

    enum class Stage : uint8_t { New, Creating, Created, Started, Destroying };

    SceneObject* _object = nullptr;
    const ComponentClass* _class = nullptr;
    std::array<uint32_t, kListedHookCount> _hookPlaces{};
    uint32_t _routineEpoch = 0;  ///< routines started in an earlier epoch are over
    Stage _stage = Stage::New;
    bool _enabled = true;
    bool _isRunning = false;  ///< between the enable and disable hooks
    bool _isListed = false;
    bool _isDoomed = false;  ///< to be destroyed at the end of the frame
};

void ReportHookFailure(const Component& component, std::string_view hook, const std::exception& error);

/// Calls into a component from the engine. A failure is logged with the object's path, and false is returned.
template <class Function>
bool Guarded(const Component& component, std::string_view hook, Function call) {
    try {
        call();
        return true;
    } catch (const std::exception& error) {
        ReportHookFailure(component, hook, error);
        return false;
    }
}

}  // namespace zentrox
