#pragma once

#include "gadgets/kinds/gadget_flail_base.h"
#include "gadgets/modules/shuriken_module.h"

namespace zentrox {

class SphereCollider;
class SplineChain;
class SplineChainLong;

/// A handle with a striking end on a short chain. It spins when thrown.
class GadgetNunchaku : public GadgetFlailBase {
public:
    bool OnPurge(bool throwing) override;
    float inertiaRatio() const override { return 1; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void CreateJoint() override;
    void FixedUpdateOnPurged() override;
    Ref<SceneObject> CollisionContactCluster(Ref<SceneObject> part) const override;

    Ref<SplineChain> _spline;
    ShurikenModule _shuriken;
    Ref<RigidBody> _ball;
};

/// A ball on a long chain, which a punch drives round.
class GadgetFlail : public GadgetNunchaku {
public:
    /// From the top of the chain to the ball.
    float chainDistance() const { return Distance(_ball->position(), _root->position()); }
    float Range() const override;
    void ModifyLookPosition(Vector3& position, float& additiveZ, bool mine) const override;

    bool OnSerialize(MessageWriter& writer) override;
    void OnDeserialize(MessageReader& reader) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnStep() override;
    void FixedUpdateOnPurged() override;
    bool vibOnCollideGround() const override { return false; }
    bool IsAttackCollider(const Collider& collider) const override;
    void FixedUpdateOnNetwork() override;

private:
    Vector3 SwingDirection(const PhysicsRotationSyncerArm& arm) const;

    Ref<Transform> _root;
    Ref<SphereCollider> _ballCollider;
    Ref<SplineChainLong> _splineChain;
    float _swingAccel = 100;

    TransformSyncer _ballSyncer{eAxisFlag::All, eAxisFlag::None, true};
};

}  // namespace zentrox
