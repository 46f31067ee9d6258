#pragma once

#include "gadgets/kinds/gadget_swing_impact.h"
#include "gadgets/modules/anchor_glide.h"

namespace zentrox {

class IEnvironmentEffects;
class ParameterHolder;

/// A vehicle that carries its creature. The claw that takes it hands it to the body: it is joined under the creature,
/// which drives and turns it with the stick. It rights itself, counts as ground for its rider while it touches ground,
/// raises dust as it rolls, and tires the arm that holds it the more it leans.
class GadgetRider : public GadgetSwingImpact {
public:
    bool isRider() const override { return true; }
    bool isOnGround() const { return _stayCount > 0; }
    /// 1 upright on level ground.
    float vertialRatio() const;
    /// What it costs an enemy's gadget to be run into.
    float speedStaminaDamage() const;
    float ViewerRange() const override { return 10; }
    float staminaWasteMul() const override { return 1; }
    /// The arm stamina that riding took in the last step.
    float ridingStaminaDamage() const { return vartStaminaDamage; }
    Ref<CreatureBody> rider() const { return _parent; }

    Ref<RigidBody> mainRigidbody() const override;
    int GetRigidbodyIndex(Ref<RigidBody> body) const override;
    Ref<RigidBody> GetRigidbody(int index) const override;

    bool CanEquip(Ref<AttackSensorScissor> claw) const override;
    void Equip(Ref<Transform> parent, eTEAM_ID team, bool lerp, eHandType handType) override;
    bool OnPurge(bool throwing) override;
    bool ModifyAiArmVelocity(Vector3& input, int right, Vector3 currentPositionRatio, eARMSTATE armState) override;
    bool ModifyAiForceRatio(Vector3& force) override;

protected:
    static constexpr int kStaySteps = 3;

    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStep() override;
    void OnGetParent(Ref<RigidBody> body) override;
    Routine LerpPosition(Ref<Transform> node) override;
    void CreateJoint() override;
    Ref<CreatureBody> HandleContactBegin(const Collision& collision) override;
    void OnContactStay(const Collision& collision) override;
    Ref<SceneObject> CollisionContactCluster(Ref<SceneObject> /*part*/) const override { return object(); }

    /// Runs in every step, ridden or not.
    virtual void Controll() {}
    /// Returns how hard it drives, from 0 to 2.
    virtual float AddForce(float vertical);
    virtual void AddTorque(float vertical);
    using Gadget::StaminaDamage;
    /// What riding costs the arm in this step.
    virtual float StaminaDamage(float vertical, float drive);

    bool isRidden() const { return isEquiped() && _parent && _mainRigidBody && handJoint(); }
    /// The stick's way, in the rider's frame.
    Vector3 desiredLocalDirection() const;
    /// Degrees to turn about y to face where the stick points.
    float SteeringAngle() const;
    /// Turns that point `axis` of the body along the ground, in degrees, each within -180..180.
    Vector3 LevellingAngles(Vector3 axis) const;
    bool isRiderDashing() const;
    void CountGround(const Collision& collision);
    static bool IsGround(const SceneObject& other);

    Ref<Transform> _ridePosition;
    Ref<RigidBody> _rigeBody;
    Vector3 _accelForce;
    Vector3 _accelTorque;
    Vector3 _controlTorque{5, 5, 5};
    Vector3 _armControlTorque{50, 0, 50};
    Vector3 _centerOfMass;
    float _dashStaminaWaste = 0;
    std::vector<Ref<RigidBody>> _rigidbodies;

    Ref<CreatureBody> _parent;
    Ref<ParameterHolder> _parentParam;
    Ref<IEnvironmentEffects> _environmentEffects;  ///< of the stage, on the rider
    Ref<Transform> _armParent;
    float _rideTime = 0;
    Vector3 _groundNormal = Vector3::up;
    int _stayCount = 0;
    float vartStaminaDamage = 0;

private:
    /// Puts its seat under a creature that is already there.
    void SeatAtOnce();

    AnchorGlide _seatGlide;  ///< brings the seat under the rider
    Vector3 _prevPosition;
    float _emitDist = 0.2f;
};

}  // namespace zentrox
