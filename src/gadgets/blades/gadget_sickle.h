#pragma once

#include "creatures/arms/enemy_arm.h"
#include "gadgets/gadget.h"
#include "gadgets/modules/catch_module.h"

namespace zentrox {

class AudioSource;
class Collider;
class CollisionAction;
class Joint;
class SplineChain;

/// A hooked blade with a weighted chain on its butt. While the trigger is held, a link of the chain that meets an
/// enemy's body or gadget holds on to it, and drags it along; a hooked gadget wears out the arm that holds it, at a
/// cost to the holder's own. A punch throws the weight at the rival, or whirls a hooked rival round. Letting go of the
/// trigger, stretching the chain too far or leaving the ground frees every hook.
class GadgetSickle : public Gadget {
public:
    /// The links nearest the handle never hook.
    static constexpr int kFirstHookingLink = 2;

    bool hasJoint() const;
    int linkCount() const { return static_cast<int>(_collisionActions.size()); }
    bool IsHooked(int link) const { return _joints.at(link).isCatching(); }
    Ref<RigidBody> HookedBody(int link) const { return _joints.at(link).connectedBody(); }
    /// Frees every hook, and tells the other copies to free theirs.
    void ReleseJoints();

    int GetRigidbodyIndex(Ref<RigidBody> body) const override { return body && body == mainRigidbody() ? 0 : -1; }
    Ref<RigidBody> GetRigidbody(int index) const override { return index == 0 ? mainRigidbody() : nullptr; }
    void SetRight(int right, bool reverse) override;
    bool OnPurge(bool throwing) override;
    void TriggerAction() override;
    bool TriggerStayAction() override;
    eGadgetTriggerType GetTriggerType(int right) const override;
    void ModifyAiTorqueRatio(Vector3& torque) override;
    CommonEffets GetAttackEffect(bool stay, Ref<Collider> collider) const override;
    float inertiaRatio() const override { return 1; }
    Vector3 viewerPosition() const override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStart() override;
    void OnStep() override;
    void OnLateFrame() override;
    void OnGetParent(Ref<RigidBody> body) override;
    bool vibOnCollideGround() const override { return false; }
    bool HitToParentArm(const Collision& collision, bool stay, Ref<Gadget> gadget) override;
    Ref<SceneObject> CollisionContactCluster(Ref<SceneObject> /*part*/) const override { return &object(); }

private:
    void OnHitJoint(int link, const Collision& collision);
    bool CreateHook(int link, Vector3 point, Ref<RigidBody> body);
    bool CreateHook(int link, Vector3 anchor, Vector3 connectedAnchor, Ref<RigidBody> body);
    void DestroyJoint(int link);
    void JointsCheck();
    bool ShouldDrop(int link) const;

    void ThrowOrSpin(const PhysicsRotationSyncerArm& arm);
    Ref<RigidBody> GetNearestJoint() const;
    bool ShouldLetGoInAir() const;
    void StaminaDam();
    void PlayChainSound() const;

    void SendJoint(int16_t networkId, int bodyIndex, int link);
    void RecvJoint(MessageReader& reader);
    void SendReleseJoint();
    void RecvReleseJoint(MessageReader& reader);

    Ref<RigidBody> _chainEnd;
    Ref<SplineChain> _chain;
    float _accel = 40;  ///< of the thrown weight, toward the rival's feet
    std::vector<Ref<CollisionAction>> _collisionActions;
    std::vector<CatchModule> _joints;  ///< by link; each holds its hook's joint and effect
    std::vector<EnemyArm> _syncerArms;
    std::vector<Ref<Collider>> _jointColliders;
    std::vector<Ref<RigidBody>> _rigidBodies;
    Ref<AudioSource> _chainSound;  ///< may be absent
    Ref<Collider> _endDcollider;
    Ref<Joint> _chainRootJoint;
    int _releasing = 0;         ///< steps for which the hooks still hold
    float _myStaDRatio = 0.5f;  ///< of its own recovery that the holder pays while it wears out an enemy's arm
    Ref<VoskAi> _voskAi;
};

}  // namespace zentrox
