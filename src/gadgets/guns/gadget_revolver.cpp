/*
 * Delays a gun's shot until its animation has run, and turns a cylinder to match. A trigger starts
 * a routine whose handle stays in _shooting; while it is set, canShoot() refuses another shot, and
 * the routine clears it as its last step. Both guns leave the firing itself to
 * GadgetGun::TriggerGun(). The controller at the end shares none of this: it turns a model frame
 * by frame, as its two flags tell it.
 */
#include "gadgets/guns/gadget_revolver.h"

#include "battle/campaign/campaign_manager.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/tuning/battle_param.h"
#include "engine/animation/animator.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetRevolver);
REGISTER_COMPONENT(GadgetAxeGun);
REGISTER_COMPONENT(RevolverController);

namespace {

constexpr float kActionSpeed = 10;
constexpr float kChamberDegrees = 60;

/// Plays the action from its start. False when there is none, and the shot need not wait.
bool StartAction(Ref<Animator> animator, const std::string& state) {
    if (!animator || !animator->HasState(state)) {
        return false;
    }
    animator->SetSpeed(kActionSpeed);
    animator->Play(state, 0);
    return true;
}

}  // namespace

void GadgetRevolver::ListFields(FieldList& fields) {
    GadgetGun::ListFields(fields);
    fields.Add("_cylinder", _cylinder);
    fields.Add("_playState", _playState);
    fields.Add("_bullets", _bullets);
}

void GadgetRevolver::TriggerReleaseAction() {
    if (TapEnded() && canShoot()) {
        _shooting = StartRoutine(Shooting());
    }
}

Routine GadgetRevolver::Shooting() {
    if (StartAction(_animator, _playState)) {
        // The wait lets the animator take up the restarted state; a time of 1 or more left from
        // the last run would end the loop at once.
        co_await NextFrame{};
        while (_animator->normalizedTime() < 1) {
            // The turn is done at 0.8 of the action and rests for the remainder. With two chambers
            // behind it and the action at 0.4, turned is 0.5 + 2, or 150 degrees.
            const float turned = Clamp01(_animator->normalizedTime() / 0.8f) + static_cast<float>(_currentCylinder);
            if (_cylinder) {
                _cylinder->SetLocalRotation(Quaternion::AngleAxis(turned * kChamberDegrees, Vector3::up));
            }
            co_await NextFrame{};
        }
    }
    GadgetGun::TriggerGun();
    if (_ammo > 0) {
        // The count keeps growing, so it is wrapped to the list: with six cartridges, a count of 7
        // hides number 1.
        if (!_bullets.empty() && _bullets[_currentCylinder % _bullets.size()]) {
            _bullets[_currentCylinder % _bullets.size()]->SetActive(false);
        }
        ++_currentCylinder;
    }
    _shooting = {};
}

float GadgetRevolver::bulletDamage() const {
    const float damage = GadgetGun::bulletDamage();
    if (CampaignManager::isCampaign() && teamId() == eTEAM_ID::P1 && CampaignManager::difficulty() == 0) {
        return std::min(damage, BattleParam::punchDamage);
    }
    return damage;
}

void GadgetAxeGun::ListFields(FieldList& fields) {
    GadgetGun::ListFields(fields);
    fields.Add("_playState", _playState);
}

float GadgetAxeGun::highAngle() const {
    const GadgetParameter& record = gadgetParam();
    if (!parentArm()) {
        return record._highAngle;
    }
    // A ratio of 0 gives the record's high angle and 1 its low angle negated: with 30 and 10, half
    // a punch gives 10.
    return Lerp(record._highAngle, -record._lowAngle, parentArm()->punchingRatio);
}

void GadgetAxeGun::TriggerGun() {
    if (canShoot()) {
        _shooting = StartRoutine(Shooting());
    }
}

Routine GadgetAxeGun::Shooting() {
    if (StartAction(_animator, _playState)) {
        co_await NextFrame{};
        while (_animator->normalizedTime() < 1) {
            co_await NextFrame{};
        }
    }
    // Named by its class, since the override would test canShoot(), find this routine's own handle
    // and fire nothing.
    GadgetGun::TriggerGun();
    co_await NextFrame{};
    Reload();
    _shooting = {};
}

void RevolverController::ListFields(FieldList& fields) {
    fields.Add("revRotSpeed", revRotSpeed);
    fields.Add("cylTr", cylTr);
    fields.Add("rotatingRev", rotatingRev);
    fields.Add("rotatingCyl", rotatingCyl);
    fields.Add("endAngle", endAngle);
}

void RevolverController::OnStart() {
    if (!cylTr) {
        cylTr = transform();
    }
}

void RevolverController::OnFrame() {
    if (rotatingRev) {
        transform().SetLocalRotation(Quaternion::AngleAxis(revRotSpeed * Time::delta(), Vector3::up) *
                                     transform().localRotation());
    }
    if (rotatingCyl) {
        RotateCyl();
    }
}

void RevolverController::RotateCyl() {
    constexpr float kDegreesPerSecond = 100;
    const float turned = cylTr->localEulerAngles().y;
    // A full turn reads back as about 0, not 360, so the last stop is known by the angle falling
    // under 60. The target then becomes 0, and the branch below ends the turn and sets it to 60
    // again.
    if (endAngle == 360 && turned < kChamberDegrees) {
        endAngle = 0;
    }
    if (turned < endAngle) {
        rotatingCyl = true;
        cylTr->SetLocalRotation(RotateTowards(cylTr->localRotation(), Quaternion::Euler(0, endAngle, 0),
                                              kDegreesPerSecond * Time::delta()));
    } else {
        rotatingCyl = false;
        endAngle += kChamberDegrees;
    }
}

}  // namespace zentrox
