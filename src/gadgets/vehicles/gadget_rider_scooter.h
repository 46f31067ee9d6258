#pragma once

#include "gadgets/modules/anchor_glide.h"
#include "gadgets/vehicles/gadget_rider.h"

namespace zentrox {

class AudioClip;
class AudioSource;
class Collider;

/// A wheeled vehicle whose handlebar the rider's claw holds. It runs along its own forward axis, turns the sharper
/// the faster it goes, leans with the arm, dashes for a moment when its rider punches, and loses its footing for a
/// moment when an enemy touches it.
class GadgetRiderScooter : public GadgetRider {
public:
    static constexpr float kDashSeconds = 1.5f;
    static constexpr float kRideSeconds = 2;  ///< of grace after mounting

    float maxSpeed = 15;

    void SetMassRatio(float /*ratio*/) override {}
    void Equip(Ref<Transform> parent, eTEAM_ID team, bool lerp, eHandType handType) override;
    bool OnPurge(bool throwing) override;
    bool ModifyAiArmRotYRatio(float& rotation) override;
    float dashTime() const { return _dashTimer; }
    bool isControlLost() const { return _loseControlCount > 0; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStart() override;
    /// The speed limit's routine, which deactivation ends.
    void OnEnable() override;
    void OnStep() override;
    void OnFrame() override;
    void CreateJoint() override;
    float CalcSwordStaminaDamage(const Gadget& enemy) const override;
    Ref<CreatureBody> HandleCollision(const Collision& collision, bool stay) override;
    void Controll() override;
    float AddForce(float vertical) override;
    void AddTorque(float vertical) override;
    float StaminaDamage(float vertical, float drive) override;

private:
    /// Counts only the ground that the wheels touch; the deck and stem do not.
    void OnWheelStay(const Collision& collision);
    /// Joins the claw to the bar where the claw is.
    void TakeHandle();
    Routine LimitSpeedAfterEachStep();
    /// Takes what the horizontal speed has above `maxSpeed` off the scooter and off its rider with it.
    void LimitSpeed();

    std::vector<Ref<Collider>> _bodyColliders;  ///< of the frame, which never meet each other
    std::vector<Ref<Collider>> _wheels;
    std::array<Ref<Transform>, 2> _handlePos;  ///< where each claw grips the bar
    Ref<RigidBody> _handleBody;
    AssetRef<AudioClip> _drive;
    AssetRef<AudioClip> _idle;
    AssetRef<AudioClip> _dash;
    Ref<AudioSource> _audioSource;
    float _tiredLength = 1;

    std::vector<float> _defaultMass;
    Ref<Joint> _handleJoint;
    AnchorGlide _handleGlide;  ///< brings the bar to the claw
    int _stepsToHandle = 0;    ///< until the claw takes the bar, once mounted
    float _dashTimer = 0;
    float _rideTimer = 0;
    bool _prevPunching = false;
    float _accel = 0;
    float _rotY = 0;
    int _loseControlCount = 0;
};

}  // namespace zentrox
