#pragma once

#include "engine/physics/joint.h"
#include "framework/caches/transform_caches.h"
#include "gadgets/kinds/gadget_swing_impact.h"
#include "gadgets/modules/anchor_glide.h"

namespace zentrox {

/// A long weapon for both claws, which hold its swing body by a joint each.
///
/// While it is held or flying, the swing body is the weapon and the root only marks whose it is. At rest the root takes
/// over as one rigid piece, with the swing body frozen inside it and a plain collider in place of the fighting ones.
class GadgetTwohand : public GadgetSwingImpact {
public:
    Ref<RigidBody> mainRigidbody() const override { return _purgedRigidBody ? _purgedRigidBody : _swingBody; }
    void SetKinematic(bool kinematic) override;
    void SetMassRatio(float ratio) override;
    bool isGuardig() const override;
    void SetRight(int right, bool reverse) override;
    void Equip(Ref<Transform> parent, eTEAM_ID team, bool lerp, eHandType handType) override;
    bool OnPurge(bool throwing) override;
    float inertiaRatio() const override { return 1; }
    void StaminaDamage(float damage) override;
    void ModifyLookPosition(Vector3& position, float& additiveZ, bool mine) const override;
    float ViewerRange() const override { return GadgetSwingImpact::ViewerRange() * 1.5f; }

    /// Halves the recovery of both arms for the next step.
    void HalfRecovFrame() const;

    bool needUpdateSerialize() const override;
    bool OnSerialize(MessageWriter& writer) override;
    void OnDeserialize(MessageReader& reader) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStart() override;
    void OnStep() override;
    void OnChangeState(eSTATE state) override;
    void CalcEquipPos(Ref<Transform> parent, eHandType handType) override;
    void CreateJoint() override;
    bool IsAttackCollider(const Collider& collider) const override;
    float GetCustomAttackSpeed(Ref<RigidBody> body, Vector3 relativeVelocity, CreatureBody& damagedBody) override;
    bool HitToParentArm(const Collision& collision, bool stay, Ref<Gadget> gadget) override;
    void FixedUpdateOnNetwork() override;

    virtual DetectionMode swingCollisionDetectionMode() const { return DetectionMode::ContinuousSpeculative; }
    /// The point of the weapon that a camera keeps in view.
    virtual Vector3 lookPoint() const { return tipPosition(); }

    eHandType _handType = eHandType::Any;

private:
    static constexpr int kJointCount = 2;

    void Grip(int index, Transform& mount, float slide);
    bool isSwinging() const;
    void SetSwingFreeze(bool frozen);
    void ResetPosFromSwing();
    void SafeCollider(bool on) const;

    Ref<RigidBody> _swingBody;                    ///< its object carries the two joints
    std::array<float, kJointCount> _gripSlide{};  ///< how far each grip moves for a creature whose arms are wide apart
    Ref<SceneObject> _safeCollider;
    std::vector<Ref<Collider>> _battleColliders;
    float _acceleration = 15;  ///< how strongly a punch feeds the swing's own spin back into it

    std::array<JointSettings, kJointCount> jointFileld;  ///< as the template has them
    std::array<Ref<Joint>, kJointCount> _joints;         ///< for the claw that took it, and for the other
    AnchorGlide _secondGrip;                             ///< draws the other claw to its grip
    LocalTransformCache _defaultSwing;
    Vector3 _swingToGadetPos;  ///< this and the next are the root's pose in the swing body's space
    Quaternion _swingToGadgetRot;
    Ref<Transform> anotherParent;  ///< the other claw's mount point
    Ref<PhysicsRotationSyncerArm> _parentArmAnother;
    Vector3 _swingAccel;
    TransformSyncer _swingSyncer{eAxisFlag::None, eAxisFlag::XYZ, true};
};

}  // namespace zentrox
