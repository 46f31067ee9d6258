/*
 * Decides when the computer throws its gadget and how far it believes it can reach. ModifyAiPurge
 * remembers the asking AI, and GetRange works from that one, so the range stays as it was until
 * ModifyAiPurge has run.
 */
#include "gadgets/modules/throw_module.h"

#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "framework/physics/layer_util.h"
#include "input/ai/vosk_ai.h"

namespace zentrox {

void ThrowModule::ListFields(FieldList& fields) {
    fields.Add("_throwDirectionCos", _throwDirectionCos);
    fields.Add("_throwAiLevel", _throwAiLevel);
    fields.Add("_throwMaxRange", _throwMaxRange);
}

bool ThrowModule::CheckThrowAiActive(Ref<VoskAi> ai) const {
    return ai && ai->HasAiFlag(AI_FLAGS::PickingUpMyWeapon) && ai->aiLevel() >= _throwAiLevel;
}

bool ThrowModule::ModifyAiPurge(bool& throwing, Ref<VoskAi> ai, Vector3 forward, float distance) {
    // Stored ahead of the checks, so GetRange has an AI even after a refusal here.
    _voskAi = ai;
    const Ref<PhysicsRotationSyncerArm> arm = _gadget->parentArm();
    if (!CheckThrowAiActive(ai) || !arm || !arm->PunchingAttack || !ai->targetBody() ||
        distance >= ai->targetDistance()) {
        return false;
    }
    // Both vectors have length 1, so a cosine of 0.5 accepts targets less than 60 degrees off
    // forward.
    if (Dot((ai->targetCenterPosition() - ai->transform().position()).normalized(), forward) <= _throwDirectionCos) {
        return false;
    }
    throwing = true;
    return true;
}

bool ThrowModule::GetRange(float& range) const {
    constexpr float kMargin = 1.5f;
    if (!CheckThrowAiActive(_voskAi) || !_voskAi->targetBody() || !_voskAi->myBody()->isOnGround()) {
        return false;
    }

    const Vector3 toTarget = _voskAi->targetCenterPosition() - _gadget->position();
    const RayHit hit = Physics::Raycast(_gadget->position(), toTarget, toTarget.magnitude(),
                                        LayerGameUtil::GetAttackLayerMask(_gadget->teamId()));
    const eTEAM_ID team = hit ? LayerUtil::GetTeam(hit.collider->object().layer()) : eTEAM_ID::UNDEF;
    // The first thing hit decides: an obstacle without a team hides the enemy behind it.
    if (team == eTEAM_ID::UNDEF || team == _gadget->teamId()) {
        return false;
    }
    // A target 10 away gives 15; one 25 away is capped at 30.
    range = std::min(_throwMaxRange, kMargin * toTarget.magnitude());
    return true;
}

}  // namespace zentrox
