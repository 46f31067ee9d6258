#pragma once

#include <vector>

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class BodyController;
class RigidBody;

/// Replaces the world's gravity on a creature with its own, which is stronger and pulls toward the surface that it
/// stands on.
class GroundGravity : public Component {
protected:
    void ListFields(FieldList& fields) override;
    Routine OnStartRoutine() override;
    void OnStep() override;

private:
    std::vector<Ref<RigidBody>> _mainTargets;  ///< these weigh as the shell does
    std::vector<Ref<RigidBody>> _targetRigids;
    Ref<BodyController> _bodyController;
};

/// The gravity of a sunken stage, for as long as the stage lasts. In water, creatures steer without footing.
class GravityUnderwater : public SingletonBehaviour<GravityUnderwater> {
protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Vector3 _gravity;
    std::optional<Vector3> _originalGravity;
};

}  // namespace zentrox
