#pragma once

#include "framework/math/timers.h"
#include "gadgets/guns/gadget_gun.h"

namespace zentrox {

class Joint;

/// A gun on a swivel: the turret turns about its z axis and the barrel tilts about its x axis. A held turret follows
/// its holder's computer; the other copies follow the angles that its owner sends.
class GadgetTurret : public GadgetGun {
public:
    static constexpr float kLowestTilt = -45;  ///< degrees
    static constexpr float kHighestTilt = 5;

    /// Turns towards the point, no faster than the turret's speeds.
    void AimTurret(Vector3 target);
    float turnAngle() const { return _turretAnglesZ; }
    float tiltAngle() const { return _turretAnglesX; }
    void SetRight(int right, bool reverse) override;
    bool OnSerialize(MessageWriter& writer) override;
    void OnDeserialize(MessageReader& reader) override;
    bool isTankMode() const { return _isTankMode; }
    void SetTankMode(bool tankMode) { _isTankMode = tankMode; }

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnGetParent(Ref<RigidBody> body) override;
    bool vibOnCollideGround() const override { return false; }
    void FixedUpdateOnNetwork() override;
    void HitGround(Vector3 point, Vector3 normal) override;

    void UpdateTurret();
    void SetTurretRot();

private:
    struct TransfromCache {
        void ListFields(FieldList& fields);

        Vector3 _position;
        Vector3 _rotation;
    };

    Ref<Transform> _shield;
    std::array<TransfromCache, 2> _shieldPositions;  ///< of the plate, by hand
    Ref<SceneObject> _hitGoround;                    ///< where a shot meets the ground
    Ref<VoskAi> _ai;
    Vector3 _defautTurretAngles;
    Vector3 _defautGunAngles;
    Vector3 _turretDirection{0, -1, 0};  ///< where the turret points at rest, in its parent's space
    Vector3 _gunDirection{0, -1, 0};     ///< and the barrel, in its own parent's
    Ref<Transform> _turret;
    Ref<Transform> _gun;
    bool _isTankMode = false;
    FloatTimeLerper _turretRecved;
    float _turretAnglesZ = 0;
    float _turretAnglesX = 0;
    std::array<float, 2> _turretAnglesZRecved{};
    std::array<float, 2> _turretAnglesXRecved{};
    float _turretAnglesXDelta = 1;  ///< degrees a second
    float _turretAnglesZDelta = 3;
};

/// A turret that sits on a tank in the stage and fires at the nearest creature every few seconds, until a punch
/// knocks it off. Then any claw may take it.
class GadgetTurretTank : public GadgetTurret {
public:
    float intervalMultiplier() const override { return isEquiped() ? 1 : 3; }
    void Equip(Ref<Transform> parent, eTEAM_ID team, bool lerp, eHandType handType) override;
    /// Knocks it off its tank, and offers it to the claws.
    void Break();
    bool isOnTank() const { return static_cast<bool>(_tankJoint); }
    float nextShotTime() const { return _tankModePrevShoot + _tankModeInterVal; }

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnFrame() override;
    Ref<CreatureBody> HandleContactBegin(const Collision& collision) override;

private:
    void DrawInterval();

    Ref<Joint> _tankJoint;
    float _tankModeInterVal = 5;  ///< seconds between its own shots
    float _tankModePrevShoot = 0;
};

}  // namespace zentrox
