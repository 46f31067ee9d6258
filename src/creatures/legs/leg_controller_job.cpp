/*
 * Computes where the feet should go. Execute places a target for each foot on a looping path
 * around its rest position and prepares rays from the captured parent pose; Raycast casts them,
 * and FittedTarget blends the ground found with the target. Initialize must have sized the arrays
 * first, and Capture and OnScedule come before Execute. Targets are in the parent's space while
 * rays are in world space, so the same captured pose is used to convert in both directions.
 */
#include "creatures/legs/leg_controller_job.h"

#include <ranges>

#include "framework/math/vector_extensions.h"
#include "framework/physics/layer_util.h"

namespace zentrox {
namespace {

/// -1 for the left, +1 for the right.
constexpr float Outward(int side) { return side == 0 ? -1.0f : 1.0f; }

/// 1 at phase 0, falling evenly to -1 at half a turn either way.
float TriangleWave(float phase) { return 1 - 2 * PingPong(std::abs(phase), kPi) / kPi; }

}  // namespace

float LegControllerJob::Phase(int side, float cycle, int leg, int legCount) {
    // The right side runs half a turn behind the left, and the legs of a side are spread evenly:
    // with three, they are a third of a turn apart. The count must not be zero.
    return static_cast<float>(side) * kPi + cycle + 2 * kPi * static_cast<float>(leg) / static_cast<float>(legCount);
}

void LegControllerJob::Initialize(ParamCache parameters) {
    param = std::move(parameters);
    param._legOffset.resize(param.legCount);
    // Ratios already given are kept, and missing ones are filled with 1, the plain radius.
    param._radiusRatio.resize(param.legCount, 1);
    for (std::vector<Foot>& side : _feet) {
        side.resize(param.legCount);
    }
}

Vector3 LegControllerJob::GetCenterPosS(int leg, int side, const Vector3& offset, float width, float upRatio) const {
    const Vector3 rest = param._legCenter[side][leg] + offset + param._legOffset[leg];
    const float spread = Clamp01(std::abs(update._moving.x)) * param._sideWalkAdditiveWidth - param.allOffset.x;
    // Width scales the rest position but not the spread: a left foot at -1 with width 0.5 and
    // spread 0.2 lands at -0.7. A positive upRatio lowers the foot, which raises that side of the
    // body.
    return {rest.x * width + Outward(side) * spread, rest.y - param._yRange * upRatio + param.allOffset.y,
            rest.z + param.allOffset.z};
}

Vector3 LegControllerJob::CalcTargetPos(int side, bool& grips, Vector3 center, float radius, float phase) const {
    constexpr float kLeastTurn = 0.2f;

    center.y -= update._heightOffset + param._legHeight;
    const float lift = update._radiusHeightRatio * radius;
    const bool standsStill = IsZero(XZVector(update._moving)) && std::abs(update._moveRotY) < kLeastTurn;
    if (!param.inBattle && standsStill) {
        // Outside battle an idle foot rests at the lowest point of its path, whatever its phase.
        return center + Vector3::down * lift;
    }

    const float sine = std::sin(phase);
    if (param.hookGoround) {
        // The lower half of the path is the planted one. Without hooks the flag keeps the caller's
        // value, which is why Execute clears it first.
        grips = sine < 0;
    }
    const Vector3 sweep = SweepDirection(side) * (update._radiusWidthRatio * TriangleWave(phase) * radius);
    return center + Scale(sweep, param._radiusScale) + Vector3::up * (sine * lift);
}

/// The line along which a side's feet move: that of the walk, bent by the turn.
Vector3 LegControllerJob::SweepDirection(int side) const {
    Vector3 step = update.stepVector;
    if (step.z == 0) {
        // A purely sideways step gets a small forward share, so the feet do not move along a
        // single line.
        step.z = std::abs(step.x) * param._walkingForwardBias;
    }
    const Vector3 unit = step.normalized();
    const Vector3 walk = Scale(update.isWalkingFB ? AbsYZ(unit) : AbsXY(unit), update.walkingSign);

    const float turn = Clamp(update._moveRotY, -1, 1);
    if (update.movingIsZero) {
        // Turning on the spot still needs a stroke, and the turn supplies it along the forward
        // axis.
        return Clamp1_1(walk + Vector3::forward * std::abs(turn));
    }

    const Vector3 leading = update.isWalkingFB ? -Scale(step, update.walkingSign) : step;
    float share = -Outward(side);
    if (update.isWalkingFB && step.x != 0) {
        // In a diagonal walk the side toward which the creature moves bends one way and the other
        // side the opposite way.
        share = Outward(side) * step.x > 0 ? 1 : -1;
    } else if (update.isWalkingFB) {
        // Straight ahead, only the side away from the turn bends: with a positive turn and step.z,
        // that is the left.
        share = Outward(side) * turn * step.z < 0 ? 1 : 0;
    }
    // This is the walk direction turned a quarter about the vertical: straight ahead (0, 0, 1)
    // becomes (-1, 0, 0).
    const Vector3 across{-walk.z, walk.y, walk.x};
    return Clamp1_1(walk + across * (Sign(Math::GetMajor(leading.x, leading.z)) * turn * share));
}

void LegControllerJob::Capture(const std::array<float, 2>& cycle, const Transform& parent) {
    _cycle = cycle;
    _parentPosition = parent.position();
    _parentRotation = parent.rotation();
    // One axis stands for the whole scale, so the parent is taken to be scaled evenly.
    _parentScale = parent.worldScale().x;
}

void LegControllerJob::OnScedule() { _raycastState = fitsToGround() ? RaycastState::Creating : RaycastState::None; }

void LegControllerJob::Execute() {
    for (const int side : {0, 1}) {
        for (int leg = 0; leg < placedLegCount(); ++leg) {
            Foot& foot = _feet[side][leg];
            const float phase = Phase(side, _cycle[side], leg, param.legCount);
            const Vector3 center = GetCenterPosS(leg, side, {}, update.wideratio, update.upRatio[side]);

            foot.grips = false;
            foot.target =
                CalcTargetPos(side, foot.grips, center, param._legTargetMoveRaidus * param._radiusRatio[leg], phase);
            if (fitsToGround()) {
                AimGroundRay(side, leg, std::sin(phase));
            }
        }
    }
    AimDirectionRay();
}

/// From where the foot rests toward its target, and further still while it is meant to be down.
void LegControllerJob::AimGroundRay(int side, int leg, float sine) {
    Foot& foot = _feet[side][leg];
    const Vector3 rest = param._legCenter[side][leg];
    const Vector3 span = _parentRotation * ((foot.target - rest) * _parentScale);
    foot.ray = {.origin = _parentPosition + _parentRotation * (rest * _parentScale),
                .direction = span,
                .distance = span.magnitude() * (1 - std::min(0.0f, sine)),
                .layers = Layer::MaskOf(Layer::kStage)};
}

void LegControllerJob::AimDirectionRay() {
    constexpr float kReachInLegs = 1.5f;

    // A side of -1 means that no ray was prepared, and Raycast then reports no hit.
    _directionSide = -1;
    if (update._moving.x == 0 || param.legCount == 0) {
        return;
    }
    _directionSide = update._moving.x > 0 ? 1 : 0;
    // With a single leg the index falls back to the first.
    const Vector3 secondFoot = param._legCenter[_directionSide][std::min(1, param.legCount - 1)];
    _directionRay = {.origin = update._centerPos,
                     .direction = update._groundRotaion * (Vector3::right * Outward(_directionSide)),
                     .distance = kReachInLegs * secondFoot.magnitude(),
                     .layers = Layer::MaskOf(Layer::kDefault, Layer::kStage)};
}

void LegControllerJob::Raycast() {
    if (_raycastState == RaycastState::Creating) {
        // Moving the state on makes the foot rays run once for each scheduling, and lets
        // FittedTarget use their hits. The direction ray is cast again at each call.
        _raycastState = RaycastState::Raycasting;
        for (std::vector<Foot>& side : _feet) {
            for (Foot& foot : side | std::views::take(placedLegCount())) {
                foot.hit = Physics::Raycast(foot.ray);
            }
        }
    }
    _directionHit = _directionSide >= 0 && Physics::Raycast(_directionRay);
}

Vector3 LegControllerJob::FittedTarget(int side, int leg) const {
    const Foot& foot = _feet[side][leg];
    if (_raycastState != RaycastState::Raycasting || !foot.hit) {
        return foot.target;
    }
    // Undoes the captured pose, to bring the hit from world space back into the space of the
    // target.
    const Vector3 ground = _parentRotation.inverse() * (foot.hit.point - _parentPosition) / _parentScale;
    // The fourth power keeps the foot near the ground until the ratio is almost 1: at 0.5 the
    // target has a weight of just 0.0625.
    return Lerp(ground, foot.target, Square(Square(Clamp01(update.groundFitRatio))));
}

}  // namespace zentrox
