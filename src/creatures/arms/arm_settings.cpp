/*
 * Holds one arm's target position in the parent's frame and ties it to the simulated arm, the
 * claw, the trails and the held gadgets. Moves change currentPos, and ApplyCurrentPos writes it to
 * the target transform; CalcCurrentPos and ResetTargetToBody go the other way. SetArmPhys must
 * come before Setup, which takes the rigid bodies from the arm given there. A two-handed gadget is
 * known to both arms, as gadget in one and twoHandGadget in the other, and Purge has to keep the
 * two in step.
 */
#include "creatures/arms/arm_settings.h"

#include "battle/tutorial/tutorial.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/battle_param.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/effects/weapon_trail.h"
#include "gadgets/gadget.h"

namespace zentrox {

void ArmSettings::ListFields(FieldList& fields) {
    fields.Add("_area", _area);
    fields.Add("_target", _target);
    fields.Add("_moveVelocity", _moveVelocity);
    fields.Add("_claw", _claw);
    fields.Add("_clawAxis", _clawAxis);
    fields.Add("_claw_open", _claw_open);
    fields.Add("_claw_close", _claw_close);
    fields.Add("_clawRotations", _clawRotations);
    fields.Add("_clawAngles", _clawAngles);
    fields.Add("scissors", scissors);
    fields.Add("_centerOffset", centerOffset);
    fields.Add("_trailObjects", _trailObjects);
}

void ArmSettings::SetArmPhys(Ref<ArmController> controller, Ref<PhysicsRotationSyncerArm> arm) {
    _armController = controller;
    _armPhys = arm;
    // An arm controller may come without a simulated arm; Setup then skips the bodies as well.
    if (!arm) {
        return;
    }
    arm->scissor = scissors;
    // The listener captures this object's address, so the settings must not be moved or copied
    // elsewhere while it is subscribed.
    arm->StateSubscribe({controller.get(), [this](PhysicsRotationSyncerArm::eState state) {
                             if (state != PhysicsRotationSyncerArm::eState::Punching) {
                                 SetTrail(false);
                                 throwing = false;
                             }
                         }});
}

void ArmSettings::Setup(int index, const Transform& parent) {
    _index = index;
    // The movement bounds start as a copy, so they can change without touching the reach box that
    // ratios are measured in.
    localArea = _area;
    CalcCurrentPos(parent);
    // Centres the arm sideways and keeps its height and depth. The target transform itself stays
    // put until ApplyCurrentPos.
    SetCurrentPosRatio({0.5f, currentPosRatio().y, currentPosRatio().z});

    if (_armPhys) {
        _armPhys->right = index;
        _armPhys->input = _armController->input();
        _effectorParentBody = _armPhys->mainRigidbody();
        _effectorEndBody = _armPhys->lastBody();
        // Without a claw of its own, the arm uses the last target of its chain.
        _claw = _claw ? _claw : _armPhys->targets().back();
        // SetCrawRatio starts from these rest angles and changes one of them.
        _clawDefaultRot = _claw->localEulerAngles();
    }
    for (size_t pose = 0; pose < _clawAngles.size(); ++pose) {
        // Angles that are not zero replace the listed rotation of the same pose; zero angles leave
        // it as it is.
        if (_clawAngles[pose] != Vector3::zero) {
            _clawRotations[pose] = Quaternion::Euler(_clawAngles[pose]);
        }
    }
    DisableTrails();
}

void ArmSettings::CalcCurrentPos(const Transform& parent) { currentPos = parent.PointToLocal(_target->position()); }

void ArmSettings::ApplyCurrentPos(const Transform& parent, Vector3 offset) const {
    if (armLerpMode == ArmLerpMode::Rectangular) {
        _target->SetPosition(parent.PointToWorld(currentPos + offset));
        return;
    }
    const Vector3 axis{_area.center().x, _area.center().y, 0};
    const Vector3 spoke = currentPos - axis;
    // Half of the sideways offset over the box's near depth, taken as radians. An offset of 0.5
    // with min.z at 0.5 turns the spoke by 57.3 / 2, or about 28.6 degrees. A near depth of zero
    // means no bend and avoids the division.
    const float degrees = _area.min.z == 0 ? 0 : spoke.x / _area.min.z * kRadToDeg / 2;
    Vector3 point = parent.PointToWorld(axis + Quaternion::Euler(0, degrees, 0) * spoke);
    // The height comes from the unbent position, so that bending under a tilted parent does not
    // raise or lower the target.
    point.y = parent.PointToWorld(currentPos).y;
    _target->SetPosition(point);
}

void ArmSettings::ResetTargetToBody(const Transform& parent) {
    _target->SetPosition(_effectorEndBody->position());
    // currentPos must follow, or the next ApplyCurrentPos would put the target back where it was.
    CalcCurrentPos(parent);
}

Vector3 ArmSettings::GetCurrentBodyPosWorld() {
    return _bodyPosWorld.Get([this] { return _armPhys->lastBody()->position(); });
}

Vector3 ArmSettings::GetCurrentBodyPos(const Transform& parent) {
    // The cache does not depend on the parent: the first caller in a frame decides the frame of
    // reference, so callers must pass the same one.
    return _currentBodyPosCache.Get([&] { return parent.PointToLocal(GetCurrentBodyPosWorld()); });
}

void ArmSettings::GetCurrentParentBodyPos(const Transform& parent, Vector3& pos, Quaternion& rot) const {
    pos = parent.DirectionToLocal(_effectorParentBody->position() - parent.position());
    // The parent's inverse stands on the right, and SetCurrentBodyPos undoes it by multiplying
    // with the parent on the same side.
    rot = _effectorParentBody->rotation() * parent.rotation().inverse();
}

void ArmSettings::SetCurrentBodyPos(const Transform& parent, Vector3 pos, Quaternion rot) const {
    _effectorParentBody->transform().SetPose(parent.PointToWorld(pos), rot * parent.rotation());
}

Vector3 ArmSettings::parentDiffVec() const { return _target->parent()->position() - _effectorParentBody->position(); }

Vector3 ArmSettings::currentVelocity() const { return _effectorParentBody->velocity(); }

Vector3 ArmSettings::currentRelativeVelocity() const { return _armController->GetRelativeVelocity(currentVelocity()); }

float ArmSettings::armLength() {
    // Zero means not measured yet. The length is taken on first use and kept, whatever pose the
    // arm takes later.
    if (_armLength == 0) {
        const CreatureBody& body = *_armController->creatureBody();
        _armLength = _armPhys->GetLength(body.centerPos(), body.cachedInvRot());
    }
    return _armLength;
}

void ArmSettings::SetPunchingAttack(bool attack) {
    // Only the change from off to on records the direction; setting the flag again during an
    // attack leaves it alone.
    if (!std::exchange(_armPhys->PunchingAttack, attack) && attack) {
        punchingVector = currentRelativeVelocity().normalized();
    }
}

bool ArmSettings::isTwoHand() const { return handledGadget() && handledGadget()->isTwoHand(); }

bool ArmSettings::canPurge() const {
    return (gadget && gadget->canPurge()) || (twoHandGadget && twoHandGadget->canPurge());
}

bool ArmSettings::canPickup() const {
    constexpr float kStaminaToLift = 0.5f;
    return !gadget && _armPhys->stamina() > kStaminaToLift;
}

float ArmSettings::punchStaminaWaste() const {
    // A gadget can raise the cost but not lower it: a factor of 0.5 counts as 1.
    return BattleParam::punchStaminaWaste * (gadget ? std::max(1.0f, gadget->staminaWasteMulForPunch()) : 1);
}

bool ArmSettings::hasStamina() const { return _armPhys->stamina() > punchStaminaWaste() || Tutorial::tutorialExec(); }

bool ArmSettings::canPunch() {
    constexpr float kDrawnBack = 0.2f;
    // A fresh punch needs the ratio back below 0.2, while one under way passes up to full reach.
    return _canPunch.Get([this] { return hasStamina() && punchingRatio < (isPunching() ? 1 : kDrawnBack); });
}

bool ArmSettings::canAiGadPunch() const {
    return (gadget && gadget->canAiPunch()) || (twoHandGadget && twoHandGadget->canAiPunch());
}

Ref<Gadget> ArmSettings::Purge(ArmSettings& otherArm, bool isThrow) {
    // The gadget may refuse to go, in which case the shared one is tried next. The local reference
    // keeps it at hand after the field is cleared.
    if (const Ref<Gadget> own = gadget; own && own->OnPurge(isThrow)) {
        gadget = nullptr;
        if (own->isTwoHand()) {
            // Both arms refer to a two-handed gadget, so the other arm must forget it too.
            otherArm.twoHandGadget = nullptr;
        }
        return own;
    }
    if (const Ref<Gadget> shared = twoHandGadget; shared && shared->OnPurge(isThrow)) {
        twoHandGadget = nullptr;
        // Here the other arm is the owner, so its own slot is cleared.
        otherArm.gadget = nullptr;
        return shared;
    }
    return nullptr;
}

void ArmSettings::SetCraw(float craw, bool attack) {
    // Only exactly 1 counts as closed, not 0.99. This records the requested pose, before the
    // cooling below may force the claw open.
    crawClose = craw == 1;
    if (scissors) {
        const bool isFree = !handledGadget();
        const bool isCooling = scissors->explodeCooling();
        const bool isProhibited = _armController->creatureBody()->HasBodyFlag(CreatureBody::BodyFlags::ProhibitScissor);
        scissors->SetAttacking(attack && crawClose && isFree && !isCooling && !isProhibited);
        scissors->sensing = isFree;
        // An empty claw that is cooling stays open whatever is asked; a claw with a gadget keeps
        // its grip.
        craw = isFree && isCooling ? 0 : craw;
    }
    SetCrawRatio(craw);
}

void ArmSettings::SetCrawRatio(float ratio) const {
    if (!_claw) {
        return;
    }
    if (_clawAxis == eAXIS::NONE) {
        _claw->SetLocalRotation(Lerp(_clawRotations[0], _clawRotations[1], ratio));
        return;
    }
    Vector3 angles = _clawDefaultRot;
    // Only the chosen axis changes, with X as index 0. At the default angles a ratio of 0.5 gives
    // -32.5 degrees.
    angles[ToInt(_clawAxis) - ToInt(eAXIS::X)] = Lerp(_claw_open, _claw_close, ratio);
    _claw->SetLocalEulerAngles(angles);
}

void ArmSettings::SetTrail(bool on) const {
    constexpr float kFadeSeconds = 0.2f;
    // A gadget's trail takes the place of the arm's.
    for (const Ref<Gadget>& held : {twoHandGadget, gadget}) {
        if (held) {
            held->SetAttackTrail(on, _index);
            if (on) {
                // Switching on stops at the first gadget found, while switching off runs through
                // both gadgets and the arm's own trails.
                return;
            }
        }
    }
    for (const Ref<WeaponTrail>& trail : _trailObjects) {
        if (on) {
            trail->Activate();
        } else if (trail->isActiveAndEnabled() && !trail->isFading()) {
            // Trails already fading are left alone, because EndPunch and the state listener may
            // both switch them off for one punch.
            trail->FadeOut(kFadeSeconds);
        }
    }
}

void ArmSettings::SetTrailColor(Color color) const {
    for (const Ref<WeaponTrail>& trail : _trailObjects) {
        trail->SetTint(color);
    }
}

void ArmSettings::DisableTrails() const {
    for (const Ref<WeaponTrail>& trail : _trailObjects) {
        trail->object().SetActive(false);
    }
}

}  // namespace zentrox
