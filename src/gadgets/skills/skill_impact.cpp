/*
 * Turns a held double punch into a timed enchantment during which punches that land get a delayed
 * second blow. OnStep times the pose in NORMAL, and entering HYPER runs OnChangeState, which
 * starts the glows; leaving it stops them. Arm punches reach OnPunchHit directly, ridden gadgets
 * reach it through OnGadgetHit, and both end in the PunchExec routine, which outlives the
 * collision that started it. OnEquip and OnPurge keep the gadget slots that the glow and flash
 * code reads. On replicas RecvState sets the same state value, so OnChangeState serves them too.
 */
#include "gadgets/skills/skill_impact.h"

#include "battle/effects/effects_manager.h"
#include "battle/effects/particle_controller.h"
#include "creatures/appearance/damage_fx.h"
#include "creatures/appearance/material_replacer.h"
#include "creatures/tuning/battle_param.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "framework/physics/layer_util.h"
#include "framework/pools/pool_manager.h"
#include "gadgets/gadget.h"
#include "input/input_base.h"

namespace zentrox {
namespace {

constexpr float kRamInterval = 1;  ///< seconds between two extra blows of one arm's ridden gadget

}  // namespace

REGISTER_COMPONENT(SkillImpact);

void SkillImpact::ListFields(FieldList& fields) {
    fields.Add("_frameMaterials", _frameMaterials);
    fields.Add("_effectPrefabs", _effectPrefabs);
    fields.Add("_enchantFramesArm", _enchantFramesArm);
    fields.Add("_enchantFrames", _enchantFrames);
    fields.Add("_sound", _sound);
    fields.Add("_hitAccel", _hitAccel);
    fields.Add("hitDelay", _hitDelay);
}

void SkillImpact::OnCreate() {
    _state.Subscribe(this, &SkillImpact::OnChangeState);
    RegisterMessageHandler(&SkillImpact::RecvState, kMsgState, eSender::Owner);
}

void SkillImpact::OnStart() {
    SkillArmAction::OnStart();
    _inputBase = creatureBody->Input();
    for (const Ref<PhysicsRotationSyncerArm>& arm : arms) {
        arm->actionOnPunchAttack.Subscribe(this, &SkillImpact::OnPunchHit);
    }
    ArmController& controller = *creatureBody->armController();
    controller.onEquip.Subscribe(this, &SkillImpact::OnEquip);
    controller.onPurge.Subscribe(this, &SkillImpact::OnPurge);
    // Gadgets already in hand before the subscriptions above would raise no onEquip here, so they
    // are passed to OnEquip by hand.
    for (int arm = 0; arm < ArmController::kArmCount; ++arm) {
        if (const Ref<Gadget> gadget = controller.GetGadget(arm)) {
            OnEquip(gadget, arm);
        }
    }

    const Ref<MaterialReplacer> colours = creatureBody->GetComponent<MaterialReplacer>();
    if (colours && !_frameMaterials.empty()) {
        // Wrapped to the number of materials, so the index stays in range: colour 7 with 5
        // materials gives 2. Without a replacer or materials _color stays 0.
        _color = colours->color() % static_cast<int>(_frameMaterials.size());
        for (const auto& frames : {_enchantFrames, _enchantFramesArm}) {
            for (const Ref<ParticleController>& frame : frames) {
                if (frame) {
                    frame->SetMaterial(_frameMaterials[_color]);
                }
            }
        }
    }
}

Ref<ParticleController> SkillImpact::hitEffect() const {
    if (_effectPrefabs.empty()) {
        return nullptr;
    }
    // _color was wrapped by the number of materials, which may differ from the number of prefabs,
    // so it is wrapped again: index 2 with 2 prefabs picks prefab 0.
    return _effectPrefabs[_color % _effectPrefabs.size()];
}

void SkillImpact::OnDestroy() {
    for (const Ref<Gadget>& gadget : _gadgets) {
        if (gadget) {
            gadget->actionOnHit.UnsubscribeAll(this);
        }
    }
    if (creatureBody && creatureBody->armController()) {
        creatureBody->armController()->onEquip.UnsubscribeAll(this);
        creatureBody->armController()->onPurge.UnsubscribeAll(this);
    }
    for (const Ref<PhysicsRotationSyncerArm>& arm : arms) {
        if (arm) {
            arm->actionOnPunchAttack.UnsubscribeAll(this);
        }
    }
}

// In HYPER this watches for the end of hyper mode and keeps the arms fresh; in NORMAL it times the
// pose that leads to HYPER. The HYPER branch returns early, so the pose is never timed in the step
// that ends the enchantment.
void SkillImpact::OnStep() {
    if (!creatureBody) {
        return;
    }
    if (state() == eSTATE::HYPER) {
        if (!isHyperMode()) {
            SetState(eSTATE::NORMAL);
        } else if (_hyper->stateTimer() > HyperMode::defaultLength) {
            _hyper->Consume();
        } else {
            for (int arm = 0; arm < ArmController::kArmCount; ++arm) {
                if (_gadgets[arm]) {
                    _gadgets[arm]->isPunching() ? SetGadgetFlash(_gadgets[arm]) : SetGadgetNormal(_gadgets[arm]);
                }
                // A floor, not a refill: stamina 0.3 is lifted to 0.5, while 0.8 is left alone.
                arms[arm]->SetStamina(std::max(arms[arm]->stamina(), ArmMinStamina));
            }
        }
        return;
    }

    if (state() == eSTATE::NORMAL && isHyperMode() && !_hyper->consumed()) {
        const auto holds = [&](int arm) {
            return _inputBase && _inputBase->IsShoulderTrigger(arm) && _inputBase->IsPunching(arm);
        };
        // Both arms must hold trigger and punch without a break. One step in which either lets go
        // sets the count back to 0, so 1 second held, a slip and another second do not add up to
        // the 1.1 needed.
        if (holds(0) && holds(1)) {
            _charging += Time::delta();
            if (_charging > kActivationSeconds) {
                SetState(eSTATE::HYPER);
            }
        } else {
            _charging = 0;
        }
    }
}

bool SkillImpact::CheckAvailableGaget(const Ref<Gadget>& gadget) {
    return gadget && gadget->gadgetType() != eGadgetType::Dril;
}

void SkillImpact::OnEquip(Ref<Gadget> gadget, int arm) {
    if (arm < 0 || arm >= ArmController::kArmCount || !gadget) {
        return;
    }
    _gadgets[arm] = gadget;
    // A gadget picked up in the middle of the enchantment starts to glow at once, as OnChangeState
    // has already run for this HYPER.
    if (isActivated()) {
        SetFrames(gadget, arm);
    }
    gadget->actionOnHit.Subscribe(this, &SkillImpact::OnGadgetHit);
}

// Undoes OnEquip. The gadget itself is released whatever the arm index is; only the slot and its
// glow need a valid index.
void SkillImpact::OnPurge(Ref<Gadget> gadget, int arm) {
    if (gadget) {
        gadget->actionOnHit.Unsubscribe(this, &SkillImpact::OnGadgetHit);
        // Takes off the red flash, which OnStep would no longer reset once the gadget has left its
        // slot.
        SetGadgetNormal(gadget);
    }
    if (arm >= 0 && arm < ArmController::kArmCount) {
        if (_enchantFrames[arm]) {
            _enchantFrames[arm]->Stop();
        }
        _gadgets[arm] = nullptr;
    }
}

// Starts the glow on a held gadget. The result says whether the gadget may be enchanted, not
// whether a glow was shown: it is false only for null or a drill, and stays true when no renderer
// or no glow is found.
bool SkillImpact::SetFrames(const Ref<Gadget>& gadget, int arm) const {
    if (!CheckAvailableGaget(gadget)) {
        return false;
    }
    const Ref<ParticleController> glow = _enchantFrames[arm];
    // The glow takes its shape from the gadget's attack renderer, or else from a skinned mesh
    // among its children, or else from a plain mesh.
    Ref<Renderer> source = gadget->attackRenderer();
    if (!source) {
        source = gadget->GetComponentInChildren<SkinnedMeshRenderer>();
        if (!source) {
            source = gadget->GetComponentInChildren<MeshRenderer>();
        }
        if (!source) {
            return true;
        }
    }
    if (glow) {
        glow->SetMeshShapeOrSkin(source);
        glow->Play();
    }
    return true;
}

void SkillImpact::StopFrames(int arm) const {
    for (const Ref<ParticleController>& glow : {_enchantFramesArm[arm], _enchantFrames[arm]}) {
        if (glow) {
            glow->Stop();
        }
    }
}

void SkillImpact::SetGadgetFlash(const Ref<Gadget>& gadget) {
    if (gadget) {
        gadget->SetFlash(1, Color::red);
    }
}

void SkillImpact::SetGadgetNormal(const Ref<Gadget>& gadget) {
    if (gadget) {
        gadget->SetFlash(0);
    }
}

void SkillImpact::OnChangeState(eSTATE state) {
    if (state == eSTATE::HYPER) {
        // The next hyper mode starts its pose from nothing.
        _charging = 0;
        // Once this is set, the consumed() test in OnStep keeps the pose from being timed again in
        // the same hyper mode.
        if (_hyper) {
            _hyper->SetConsumed(this);
        }
        for (int arm = 0; arm < ArmController::kArmCount; ++arm) {
            const Ref<ParticleController> glow = _enchantFramesArm[arm];
            // A bare arm glows, and so does one whose gadget SetFrames accepts; an arm with a
            // drill stays dark. SetFrames is tested before the arm's own glow because it also
            // starts the gadget's glow, which must happen even if the arm has none.
            if ((!_gadgets[arm] || SetFrames(_gadgets[arm], arm)) && glow && arms[arm]) {
                glow->transform().SetParent(arms[arm]->lastBody()->transform(), false);
                glow->Play();
            }
        }
        return;
    }
    // Every state other than HYPER ends here, with both glows stopped and the flash removed on
    // each arm.
    for (int arm = 0; arm < ArmController::kArmCount; ++arm) {
        StopFrames(arm);
        SetGadgetNormal(_gadgets[arm]);
    }
}

void SkillImpact::OnPunchHit(Ref<CreatureBody> victim, const Collision& collision, const ContactPoint& contact,
                             Ref<Gadget> gadget) {
    // A null gadget means a bare claw and passes; a drill's hit gets no second blow.
    if ((gadget && !CheckAvailableGaget(gadget)) || state() != eSTATE::HYPER || !victim || !collision.otherCollider) {
        return;
    }
    const Ref<RigidBody> striker = collision.ownBody ? collision.ownBody : collision.ownCollider->body();
    const Ref<RigidBody> target = victim->mainRigidbody();
    // The push follows the striker's speed relative to the victim, and a missing body counts as
    // standing still.
    Vector3 direction = (striker ? striker->velocity() : Vector3::zero) - (target ? target->velocity() : Vector3::zero);
    // Downward motion is cut first, then the rest is normalised and its rise halved. (3, 4, 0)
    // becomes (0.6, 0.8, 0) and then (0.6, 0.4, 0), so the result may be shorter than 1 and a
    // rising punch pushes less.
    direction.y = std::max(direction.y, 0.0f);
    direction = direction.normalized();
    direction.y /= 2;

    const Ref<Collider> hitCollider = collision.otherCollider;
    // Kept in the collider's own space, so that after the delay the blow lands on the same spot of
    // a victim that has moved.
    const Vector3 localPoint = hitCollider->transform().PointToLocal(contact.point);
    StartRoutine(PunchExec(victim, hitCollider, localPoint, direction));
}

// Lets a ridden gadget ram with the enchanted blow, at most once per arm in each interval. After a
// blow at 10.0 s, a touch at 10.6 is dropped and one at 11.2 counts. Contact with another gadget
// is ignored.
void SkillImpact::OnGadgetHit(Ref<Gadget> gadget, int arm, const Collision& collision) {
    if (state() != eSTATE::HYPER || !gadget || gadget->gadgetCategory() != eGadgetCategory::Ride || arm < 0 ||
        arm >= ArmController::kArmCount || Time::now() - _prevHit[arm] <= kRamInterval || !collision.otherObject ||
        LayerUtil::IsGadget(collision.otherObject->layer())) {
        return;
    }
    const Ref<CreatureBody> victim = collision.otherObject->GetComponentInParent<CreatureBody>();
    if (!victim) {
        return;
    }
    // Stamped only once a creature has been found, so bumping into scenery does not use up the
    // interval.
    _prevHit[arm] = Time::now();
    OnPunchHit(victim, collision, collision.firstContact(), gadget);
}

// The arguments are taken by value because the routine runs on after the collision callback has
// returned. Each way out must lower _blowsUnderWay again, or blowsUnderWay() would report a blow
// that never ends.
Routine SkillImpact::PunchExec(Ref<CreatureBody> victim, Ref<Collider> hitCollider, Vector3 localPoint,
                               Vector3 direction) {
    ++_blowsUnderWay;
    co_await Seconds(_hitDelay);

    // What was hit may have gone in the meantime; the blow then has nowhere to land but the victim's gauge.
    if (victim) {
        victim->AddDamage(BattleParam::punchDamage, true);
    }
    if (!hitCollider) {
        --_blowsUnderWay;
        co_return;
    }
    // Worked out afresh at each call, so sound, effect and marks follow the collider as it moves.
    const auto hitPoint = [&] { return hitCollider->transform().PointToWorld(localPoint); };
    if (_sound.isValid()) {
        EffectsManager::SoundEffect(_sound, hitPoint());
    }
    if (const Ref<ParticleController> effect = hitEffect()) {
        const Ref<ParticleController> shown =
            PoolManager::PopInstanceC(effect, hitPoint(), Quaternion::Look(direction));
        if (shown) {
            // A pooled instance may carry another scale from earlier use, so the prefab's scale is
            // put back.
            shown->transform().SetLocalScale(effect->transform().localScale());
        }
    }

    const Ref<RigidBody> body = hitCollider->body();
    const Ref<DamageFX> marks = hitCollider->GetComponentInParent<DamageFX>();
    // Spreads the push over half a second of physics steps; a step of 0.02 s would give 25 pushes.
    // The body and collider are tested again on each pass, because either may vanish while the
    // routine waits.
    for (int step = 0; step < RoundToInt(kPushSeconds / Time::kStepSeconds) && body && hitCollider; ++step) {
        if (marks) {
            marks->DealDamage(hitCollider, body, hitPoint(), 0.5f, 1, 1, 1, 0);
        }
        body->AddForce(direction * _hitAccel, Push::Acceleration);
        co_await NextStep{};
    }
    --_blowsUnderWay;
}

void SkillImpact::SendState() {
    Log::Info("SendState:{0} {1:.2f}", state(), Time::now());
    MessageWriter writer = SendMessageStart(kMsgState);
    writer.WriteEnum(state());
    SendMessageEnd(writer, eNetworkChannels::Reliable);
}

void SkillImpact::RecvState(MessageReader& reader) {
    // Read before the test for the owner, so the message is consumed either way; the owner then
    // ignores it, since its own state leads. The layout must match SendState.
    const auto received = reader.ReadEnum<eSTATE>();
    if (!isLocal()) {
        _state.Set(received);
        Log::Info("RecvState:{0} {1:.2f}", state(), Time::now());
    }
}

// Together with AiCrawTrigger this makes the computer hold the very pose that OnStep times, on
// both arms. Once HYPER begins both return false and the caller decides again.
bool SkillImpact::AiIsPunching(bool& punching, int /*right*/) {
    if (!isHyperMode() || state() != eSTATE::NORMAL) {
        return false;
    }
    punching = true;
    return true;
}

bool SkillImpact::AiCrawTrigger(bool& trigger, int /*right*/) {
    if (!isHyperMode() || state() != eSTATE::NORMAL) {
        return false;
    }
    trigger = true;
    return true;
}

}  // namespace zentrox
