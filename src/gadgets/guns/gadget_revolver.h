#pragma once

#include "gadgets/guns/gadget_gun.h"

namespace zentrox {

/// A gun whose shot waits for its hammer to fall. The cylinder turns a chamber with each shot, and the cartridge that
/// was fired is hidden until the reload shows them all again.
class GadgetRevolver : public GadgetGun {
public:
    bool canShoot() const override { return CanShoot() && !_shooting; }
    void TriggerReleaseAction() override;
    float bulletDamage() const override;
    int currentCylinder() const { return _currentCylinder; }

protected:
    void ListFields(FieldList& fields) override;

private:
    Routine Shooting();

    Ref<Transform> _cylinder;  ///< turns about its own up axis
    std::string _playState;
    int _currentCylinder = 0;                ///< only grows
    std::vector<Ref<SceneObject>> _bullets;  ///< one for each chamber
    RoutineHandle _shooting;
};

/// A gun on an axe. Its hinge swings further as the arm punches, its shot waits for the action to cycle, and every
/// shot is followed by a reload.
class GadgetAxeGun : public GadgetGun {
public:
    float highAngle() const override;
    bool canShoot() const override { return GadgetGun::canShoot() && !_shooting; }
    void TriggerGun() override;

protected:
    void ListFields(FieldList& fields) override;

private:
    Routine Shooting();

    std::string _playState;
    RoutineHandle _shooting;
};

/// Spins a revolver on show, and turns its cylinder a chamber at a time.
class RevolverController : public Component {
public:
    /// For a button or an animation event.
    void FlipRevState() { rotatingRev = !rotatingRev; }

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnFrame() override;

private:
    void RotateCyl();

    float revRotSpeed = 0;  ///< degrees a second
    Ref<Transform> cylTr;
    bool rotatingRev = false;
    bool rotatingCyl = false;
    float endAngle = 60;
};

}  // namespace zentrox
