#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace zentrox {

/// Bends a limb so that its tip reaches a target, late in every frame.
///
/// The limb keeps the shape that it was built in: all its bends open or close together until it is as long as the way
/// to the target, and then it is swung there whole. The pose depends on the target alone, so it never flips or drifts.
/// A target out of reach is pointed at.
class IkChain : public Component {
public:
    /// After the game's own late hooks, which move the targets.
    static constexpr int kPriority = 100;

    /// From the root joint to the tip, each a descendant of the one before. Their pose now is the rest pose.
    void SetJoints(std::vector<Ref<Transform>> joints);
    const std::vector<Ref<Transform>>& joints() const { return _joints; }

    Ref<Transform> target() const { return _target; }
    void SetTarget(Ref<Transform> target) { _target = target; }

    /// A world-space rotation that turns one joint, and all beyond it, after the limb is solved.
    void SetAdditiveRotation(int joint, Quaternion rotation);

    /// Poses the limb now.
    void Solve();

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override { TakeRestPose(); }
    void OnLateFrame() override { Solve(); }

private:
    /// A link at rest, in the space of the root joint's parent.
    struct Link {
        Quaternion rotation;
        float length = 0;       ///< within the bend plane
        float restHeading = 0;  ///< radians about the bend axis, from the line between root and tip
        float bentHeading = 0;  ///< the same at a curl of 1
    };

    void TakeRestPose();
    /// False for a straight limb, which has no plane of its own.
    bool FindBendPlane(const std::vector<Vector3>& points);
    void TabulateReach();
    /// From the root to the tip, within the bend plane, with every bend multiplied by `curl`.
    Vector2 Span(float curl) const;
    float CurlFor(float distance) const;
    Vector3 ToLimbSpace(Vector3 worldPoint) const;
    Quaternion SwingToward(Vector3 offset) const;

    std::vector<Ref<Transform>> _joints;
    Ref<Transform> _target;
    Ref<Transform> _pole;             ///< optional: the bends are turned toward it
    Vector3 _bendDirection{0, 1, 0};  ///< where a limb that was built straight bows out, in the root's parent
    float _tipRotationWeight = 0;     ///< how far the tip takes the target's rotation

    std::vector<Link> _links;
    std::vector<Quaternion> _additives;
    std::vector<float> _reachByCurl;  ///< falling, in even steps of curl
    float _curlStep = 0;
    Quaternion _tipRotation;  ///< local, at rest
    Vector3 _restDirection;
    Vector3 _bowDirection;  ///< with the rest direction, it spans the bend plane
};

}  // namespace zentrox
