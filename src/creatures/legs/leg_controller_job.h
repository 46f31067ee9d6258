#pragma once

#include <array>
#include <vector>

#include "engine/physics/physics.h"

namespace zentrox {

/// Places the feet: from a snapshot of the gait to a point for each foot, in the frame of the foot targets' parent.
/// Side 0 is the left.
class LegControllerJob {
public:
    /// Taken once, when the legs are created.
    struct ParamCache {
        float _legHeight = 0;
        float _walkingForwardBias = 0;
        float _legTargetMoveRaidus = 0;
        float _sideWalkAdditiveWidth = 0;
        float _yRange = 0;
        Vector3 _radiusScale = Vector3::one;
        Vector3 allOffset;
        bool hookGoround = true;
        bool inBattle = false;
        bool _groundCast = false;
        int legCount = 0;
        std::vector<Vector3> _legOffset;  ///< this and the next two go by leg
        std::vector<float> _radiusRatio;
        std::array<std::vector<Vector3>, 2> _legCenter;
    };

    /// Taken in each physics step.
    struct UpdateCache {
        Vector3 _moving;
        float _moveRotY = 0;
        bool movingIsZero = true;
        bool isWalkingFB = true;
        Vector3 walkingSign = Vector3::one;
        Vector3 stepVector;
        float _heightOffset = 0;
        float _radiusHeightRatio = 0;
        float _radiusWidthRatio = 0;
        std::array<float, 2> upRatio{};
        float wideratio = 1;
        Vector3 modpos;
        int updateLegCount = 0;  ///< place only that many legs a side; 0 for all
        float groundFitRatio = 1;
        Vector3 _centerPos;
        Quaternion _groundRotaion;
    };

    struct Foot {
        Vector3 target;
        bool grips = false;
        RayQuery ray;
        RayHit hit;
    };

    /// The legs of a side are spread evenly over a turn, and the sides are half a turn apart.
    static float Phase(int side, float cycle, int leg, int legCount);

    void Initialize(ParamCache parameters);
    /// The point about which a foot steps.
    Vector3 GetCenterPosS(int leg, int side, const Vector3& offset, float width, float upRatio) const;
    /// Where a foot is at `phase`: it sweeps to and fro at an even speed, and is down and gripping while the sine of
    /// the phase is negative.
    Vector3 CalcTargetPos(int side, bool& grips, Vector3 center, float radius, float phase) const;

    /// Notes the phases and the pose of the targets' parent for the next run.
    void Capture(const std::array<float, 2>& cycle, const Transform& parent);
    void OnScedule();
    void Execute();

    bool needRaycast() const { return _raycastState == RaycastState::Creating || _directionSide >= 0; }
    /// Casts the rays that the last run asked for: the feet's once, the walk's each time, as the scene may move.
    void Raycast();
    /// A wall or obstacle lies on the side to which the creature walks.
    bool GetDirectionRaycastResult(int side) const { return _directionSide == side && _directionHit; }

    int placedLegCount() const { return update.updateLegCount > 0 ? update.updateLegCount : param.legCount; }
    const Foot& foot(int side, int leg) const { return _feet[side][leg]; }
    /// The foot's target, drawn toward the ground that its ray found the more the body is tilted.
    Vector3 FittedTarget(int side, int leg) const;

    ParamCache param;
    UpdateCache update;

private:
    enum class RaycastState { None, Creating, Raycasting };

    bool fitsToGround() const { return param._groundCast && update.groundFitRatio < 1; }
    Vector3 SweepDirection(int side) const;
    void AimGroundRay(int side, int leg, float sine);
    void AimDirectionRay();

    std::array<std::vector<Foot>, 2> _feet;
    std::array<float, 2> _cycle{};
    Vector3 _parentPosition;
    Quaternion _parentRotation;
    float _parentScale = 1;
    RaycastState _raycastState = RaycastState::None;
    int _directionSide = -1;
    RayQuery _directionRay;
    bool _directionHit = false;
};

}  // namespace zentrox
