#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class RigidBody;

/// Gives every body on and below its object the same solver counts as it starts.
class PhysicsIterationSetter : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;

private:
    int _solverIterations = 1;
    int _solverVelocityIterations = 1;
};

/// Lets several users raise a body's solver counts for a while, and puts them back when the last has done.
class DefaultSolver : public Component {
public:
    /// These raise a count to at least `count`. Each is undone by one removal.
    void ModIterations(int count);
    void ModVelocityIterations(int count);
    void RemoveMod();
    void RemoveVMod();

protected:
    void OnCreate() override;

private:
    /// The object's body now: none while its gadget is held, and another once it is loose again.
    Ref<RigidBody> Body();

    Ref<RigidBody> _rigidBody;
    int defaultsolver = 0;
    int defaultVsolver = 0;
    int modCount = 0;
    int VmodCount = 0;
};

}  // namespace zentrox
