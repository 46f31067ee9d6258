/*
 * Spends one round on several pellets, each turned a little off the barrel, and takes the muzzles
 * in turn. OnCreate() builds the muzzle and effect lists side by side, and muzzeIndex picks from
 * both, so they must stay equal in length. The index moves on after the blast, so that both
 * lookups answer for the same muzzle throughout it.
 */
#include "gadgets/guns/gadget_shotgun.h"

#include "battle/battle_manager.h"
#include "battle/campaign/campaign_manager.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/battle_param.h"
#include "engine/core/math/random.h"
#include "engine/render/effects/particle_emitter.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetShotgun);

void GadgetShotgun::ListFields(FieldList& fields) {
    GadgetGun::ListFields(fields);
    fields.Add("_fireNum", _fireNum);
    fields.Add("_angle", _angle);
    fields.Add("_muzzles", _muzzles);
}

void GadgetShotgun::OnCreate() {
    GadgetGun::OnCreate();
    std::erase(_muzzles, nullptr);
    if (_muzzles.empty() && _muzzlePos) {
        _muzzles.push_back(_muzzlePos);
    }
    for (const Ref<Transform>& muzzle : _muzzles) {
        // Pushed even when no emitter is found, so that each effect keeps its muzzle's index.
        _muzzleEffects.push_back(muzzle->GetComponentInChildren<ParticleEmitter>(true));
    }
}

Ref<ParticleEmitter> GadgetShotgun::muzzleEffect() const {
    return _muzzleEffects.empty() ? GadgetGun::muzzleEffect() : _muzzleEffects[muzzeIndex];
}

Ref<Transform> GadgetShotgun::muzzlePos() const {
    return _muzzles.empty() ? GadgetGun::muzzlePos() : _muzzles[muzzeIndex];
}

float GadgetShotgun::bulletDamage() const {
    constexpr float kEasyShare = 0.3f;
    const float damage = GadgetGun::bulletDamage();
    if (CampaignManager::isCampaign() && teamId() == eTEAM_ID::P1 && CampaignManager::difficulty() == 0) {
        // The cap holds for one pellet: six of them at 0.3 still add up to 1.8 punches.
        return std::min(damage, kEasyShare * BattleParam::punchDamage);
    }
    return damage;
}

void GadgetShotgun::TriggerGun() {
    if (!CanShoot() || !isLocal()) {
        return;
    }
    if (_ammo <= 0) {
        // With no rounds left the base class answers the trigger, and no pellet or recoil comes
        // from here.
        GadgetGun::TriggerGun();
        return;
    }
    --_ammo;
    ConsumeStamina();
    // Unlike a single shot, a blast kicks even while the holder is down.
    if (equipRigidbody() && _forcePos) {
        equipRigidbody()->AddForceAt(-_forcePos->forward() * _recoilSpeed, _forcePos->position(), Push::VelocityChange);
    }
    _prevShootTime = BattleManager::RealTime();
    PlayFireEffect();
    const Vector3 barrel = muzzlePos()->forward();
    for (int pellet = 0; pellet < _fireNum; ++pellet) {
        const float stray = Random().Value() * _angle;
        // The axis is random too, so _angle is the widest stray: an axis along the barrel leaves
        // the pellet straight.
        Shoot(Quaternion::AngleAxis(stray, Random().OnUnitSphere()) * barrel);
    }
    if (!_muzzles.empty()) {
        muzzeIndex = (muzzeIndex + 1) % static_cast<int>(_muzzles.size());
    }
}

}  // namespace zentrox
