/*
 * Sets up a creature's legs and runs them through the engine's callbacks. On creation it pairs
 * foot targets with physics chains and gives the job its fixed settings. Each step then refreshes
 * the cached pose, the dash state and the leg positions before it reads the ground, and JobCache
 * packs the changing values for the job. Frames move the job's results onto the targets and tell
 * the foot sensors whether to grip.
 */
#include "creatures/legs/leg_controller.h"

#include "battle/battle_manager.h"
#include "battle/effects/particle_controller.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/joints/physics_rotation_syncer.h"
#include "creatures/legs/ground_sensor.h"
#include "creatures/tuning/custom_sounds.h"
#include "creatures/tuning/parameter_holder.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/physics/rigid_body.h"
#include "framework/util/object_extensions.h"
#include "input/input_base.h"

namespace zentrox {

REGISTER_COMPONENT(LegController);

void LegController::ListFields(FieldList& fields) {
    fields.Add("_legTargetsLeft", _legTargetsLeft);
    fields.Add("_legTargetsRight", _legTargetsRight);
    fields.Add("_additiveGroundSensor", _additiveGroundSensor);

    fields.Add("_legTargetMoveRaidus", _legTargetMoveRaidus);
    fields.Add("_radiusHeightRatio", _radiusHeightRatio);
    fields.Add("_radiusWidthRatio", _radiusWidthRatio);
    fields.Add("_radiusScale", _radiusScale);
    fields.Add("_radiusRatio", _radiusRatio);
    fields.Add("_legOffset", _legOffset);
    fields.Add("allOffset", _allOffset);
    fields.Add("_walkingDirection", _walkingDirection);
    fields.Add("_verticalPlusCycleSpeed", _verticalPlusCycleSpeed);
    fields.Add("_walkingForwardBias", _walkingForwardBias);
    fields.Add("_sideWalkAdditiveWidth", _sideWalkAdditiveWidth);

    fields.Add("_yRange", _yRange);
    fields.Add("_balancingLimitAnlge", _balancingLimitAnlge);
    fields.Add("_downToUpRatio", _downToUpRatio);
    fields.Add("_downToUpThresound", _downToUpThresound);
    fields.Add("_groundCast", _groundCast);
    fields.Add("hookGoround", _hookGoround);
    fields.Add("legMaterialModeOverride", _legMaterialModeOverride);

    fields.Add("_stateLengthPrepare", _stateLengthPrepare);
    fields.Add("_stateLengthDash", _stateLengthDash);
    fields.Add("_jumpPrepepareUpratio", _jumpPrepepareUpratio);
    fields.Add("_dashRadiusRatio", _dashRadiusRatio);
    fields.Add("_boostDash", _boostDash);
}

void LegController::OnCreate() {
    _bodyController = GetComponent<BodyController>();
    _armController = GetComponent<ArmController>();
    _body = GetComponent<CreatureBody>();
    _param = GetComponent<ParameterHolder>();

    // The order matters: FindLegs needs _param, and InitializeJob needs the legs and the count
    // that FindLegs leaves behind.
    FindLegs();
    InitializeJob();
    RegisterMessageHandler(&LegController::RecvState, MSG_STATE, eSender::Owner);
}

void LegController::FindLegs() {
    // A target without a partner on the other side is left out, as both sides share one leg count.
    const auto footCount = static_cast<int>(std::min(_legTargetsLeft.size(), _legTargetsRight.size()));
    const int chainCount = _param ? static_cast<int>(_param->legRootLeft().size()) : 0;
    // A chain more than there are feet is the arm, and comes first.
    const int firstLeg = chainCount > footCount ? 1 : 0;
    _isPhysicsEnable = chainCount > 0;
    // With 3 chains and 2 feet, the first chain is skipped and min(3 - 1, 2) gives 2 legs. With 2
    // chains and 3 feet none is skipped, and the third foot gets no leg. With no chains, every
    // paired foot still becomes a leg, but one without chain, solver or sensor.
    _legCount = _isPhysicsEnable ? std::min(chainCount - firstLeg, footCount) : footCount;

    for (const int side : {0, 1}) {
        for (int index = 0; index < _legCount; ++index) {
            Leg& leg = _legs[side].emplace_back();
            leg.target = (side == 0 ? _legTargetsLeft : _legTargetsRight)[index];
            if (_isPhysicsEnable) {
                leg.chain = _param->GetLeg(side, firstLeg + index);
                leg.solver = leg.chain->GetIkSolver();
                FitSensor(leg, side);
            }
        }
    }
}

void LegController::FitSensor(Leg& leg, int side) const {
    leg.sensor = AddComponentIfNot<GroundSensor>(leg.chain->GetLastBody()->object());
    leg.sensor->SetRight(side);
    // Without custom sounds the sensor keeps the step sound that it already has.
    if (const CustomSounds* sounds = _param->customSound()) {
        leg.sensor->SetStepAudio(sounds->_foot);
    }
}

void LegController::InitializeJob() {
    // These settings are gathered once, at creation, so a later change to a field here does not
    // reach the job by itself. Designated initializers must stay in the order in which ParamCache
    // declares its members.
    LegControllerJob::ParamCache cache{._legHeight = _param ? _param->parametor()._legHeight : 0,
                                       ._walkingForwardBias = _walkingForwardBias,
                                       ._legTargetMoveRaidus = _legTargetMoveRaidus,
                                       ._sideWalkAdditiveWidth = _sideWalkAdditiveWidth,
                                       ._yRange = _yRange,
                                       ._radiusScale = _radiusScale,
                                       .allOffset = _allOffset,
                                       .hookGoround = _hookGoround,
                                       .inBattle = BattleManager::isExists(),
                                       ._groundCast = _groundCast,
                                       .legCount = _legCount,
                                       ._legOffset = _legOffset,
                                       ._radiusRatio = _radiusRatio};
    for (const int side : {0, 1}) {
        for (const Leg& leg : _legs[side]) {
            // Records where the targets rest, before JobComplete has moved them, in the same leg
            // order as _legs.
            cache._legCenter[side].push_back(leg.target->localPosition());
        }
    }
    _job.Initialize(std::move(cache));
}

void LegController::OnStart() {
    _inputBase = GetComponent<InputBase>();
    _state.Subscribe(this, &LegController::OnChangeState);
    // GetTarget checks its indices and would throw without legs; the width then keeps its default
    // of 5.
    if (_legCount > 0) {
        _legWidth = Distance(GetTarget(0, 0)->position(), GetTarget(1, 0)->position());
    }
    _scaledCache = _body ? _body->scaleSize() : 1;
}

void LegController::OnStep() {
    // Refreshed before the calls below, so that the whole step works from one rotation and one up
    // axis.
    _cachedRot = _body ? _body->cachedRot() : transform().rotation();
    _cachedUp = _cachedRot * Vector3::up;

    if (_inputBase) {
        ReadDashInput();
    }
    UpdateModeLegUpRot();
    BalancingUpdate();
    UpdateState(Time::kStepSeconds);
    UpdateLegPosition(Time::kStepSeconds);

    // Sensors exist only on legs with physics chains, and a creature without an input component
    // skips the ground reading too.
    if (_isPhysicsEnable && _inputBase) {
        UpdateLegFriction();
        ReadGround();
        UpdateWallWalk(Time::kStepSeconds);
        UpdateBodyNormalBase();
        UpdateSensors();
    }
}

void LegController::OnFrame() {
    // The raycast has to precede JobComplete, which takes the fitted targets from the job.
    if (_job.needRaycast()) {
        _job.Raycast();
    }
    JobComplete();
}

void LegController::OnLateFrame() {
    constexpr float kRollToWall = 90;
    // Without a jump effect the side rotations are not updated and keep their last values.
    if (!_jumpEffect) {
        return;
    }
    UpdateJumpEffect();
    for (const int side : {0, 1}) {
        const float roll = side == 0 ? -kRollToWall : kRollToWall;
        // The sides roll in opposite directions, in proportion to the ground fit: at a ratio of
        // 0.5 a hit gives -45 degrees on side 0 and 45 on side 1. A side whose ray hits nothing
        // goes back to 0.
        _legAdditiveRotation[side] = _job.GetDirectionRaycastResult(side) ? roll * groundFitRatio() : 0;
    }
}

void LegController::JobCache(float widthRatio, const Vector3& stanceOffset) {
    // Only an exact zero counts as standing still. The StepVector of this class then gives zero,
    // and otherwise the last movement that was not zero.
    const bool movingIsZero = _moving == Vector3::zero;
    // Replaces the whole update block, so a member that is not listed here falls back to its
    // default instead of keeping the last step's value.
    _job.update = {._moving = _moving,
                   ._moveRotY = _moveRotY,
                   .movingIsZero = movingIsZero,
                   .isWalkingFB = _isWalkingFB,
                   .walkingSign = _walkingSign,
                   .stepVector = StepVector(movingIsZero),
                   ._heightOffset = _heightOffset,
                   ._radiusHeightRatio = _radiusHeightRatio,
                   ._radiusWidthRatio = _radiusWidthRatio,
                   .upRatio = {GetUpRatioCombined(0), GetUpRatioCombined(1)},
                   .wideratio = widthRatio,
                   .modpos = stanceOffset,
                   .groundFitRatio = groundFitRatio(),
                   ._centerPos = _body ? _body->centerPos() : transform().position(),
                   ._groundRotaion = groundRotation()};
}

void LegController::JobComplete() {
    // Reads and clears the flag in one go, so a set of results is applied once, however many
    // frames pass before the next one.
    if (!std::exchange(_scheduled, false)) {
        return;
    }
    for (const int side : {0, 1}) {
        // The job's own count sets the limit, and it must not exceed the number of legs on a side,
        // because the index into _legs is unchecked.
        for (int index = 0; index < _job.placedLegCount(); ++index) {
            const Leg& leg = _legs[side][index];
            leg.target->SetLocalPosition(_job.FittedTarget(side, index));
            if (leg.sensor) {
                // A foot that should no longer grip drops its joint through the sensor's
                // subscription to this value.
                leg.sensor->SetHookGround(_job.foot(side, index).grips);
            }
        }
    }
}

void LegController::SetMoving(const Vector3& moving, float rotY) {
    _moving = moving;
    _moveRotY = rotY;
}

// The job reads its own copy of this setting, so the field and the copy have to change together.
void LegController::SetGroundCast(bool groundCast) { _job.param._groundCast = _groundCast = groundCast; }

void LegController::SyncLegs() {
    for (const std::vector<Leg>& side : _legs) {
        for (const Leg& leg : side) {
            // Legs found without physics have a target but no chain to sync.
            if (leg.chain) {
                leg.chain->SyncBodyPositions();
            }
        }
    }
}

}  // namespace zentrox
