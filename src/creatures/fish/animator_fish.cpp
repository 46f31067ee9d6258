/*
 * Swings a fish's fins and tail on sine waves that narrow as it speeds up. The fins are posed in
 * every visible frame. The tail's phase advances in steps, and its joints are either posed
 * directly in the late frame or, with physics on, pushed by torques in the step and then held
 * within limits in the late frame. Both ways take their swing from the same method.
 */
#include "creatures/fish/animator_fish.h"

#include "creatures/fish/bone_builder_fish.h"
#include "engine/physics/rigid_body.h"
#include "framework/math/vector_extensions.h"
#include "framework/physics/transformer.h"

namespace zentrox {
namespace {

/// The share of a swing that is left at that speed.
float Breadth(float speedRatio) { return 1 - 0.7f * speedRatio; }

}  // namespace

REGISTER_COMPONENT(AnimatorFish);

void AnimatorFish::BreastFin::ListFields(FieldList& fields) {
    fields.Add("_axis", _axis);
    fields.Add("_nodes", _nodes);
    fields.Add("_amptitude", _amptitude);
}

void AnimatorFish::BreastFin::Start() {
    for (const Ref<Transform>& node : _nodes) {
        _defaultRotation.push_back(node->localRotation());
    }
}

void AnimatorFish::BreastFin::Update(float speedRatio) const {
    // At rest the fin swings evenly by the full amplitude; at ratio 1 it is swept back, between
    // -1.3 and -0.7 of it. A whole beat takes 2 s.
    const float angle = _amptitude * (Breadth(speedRatio) * std::sin(Time::now() * kPi) - speedRatio);
    for (size_t index = 0; index < _nodes.size(); ++index) {
        _nodes[index]->SetLocalRotation(Quaternion::AngleAxis(angle, _axis) * _defaultRotation[index]);
    }
}

void AnimatorFish::ListFields(FieldList& fields) {
    fields.Add("m_nodesBackward", m_nodesBackward);
    fields.Add("_breastFins", _breastFins);
    fields.Add("_animationAxis", _animationAxis);
    fields.Add("m_amplitude", m_amplitude);
    fields.Add("m_swingSpeed", m_swingSpeed);
    fields.Add("m_swingRatioBack", m_swingRatioBack);
    fields.Add("constantSpeed", _constantSpeed);
    fields.Add("isVisible", isVisible);
    fields.Add("_physics", _physics);
    fields.Add("m_swingRatioBackPhysicsOverwrite", m_swingRatioBackPhysicsOverwrite);
    fields.Add("_axisCenterAngle", _axisCenterAngle);
    fields.Add("m_backwardSpring", m_backwardSpring);
    fields.Add("_limtAngle", _limtAngle);
}

void AnimatorFish::OnStart() {
    _transformer = GetComponent<Transformer>();
    // Missing ratios become 1, and there is one for each node from here on, which the indexing
    // below relies on.
    m_swingRatioBack.resize(m_nodesBackward.size(), 1);
    if (_physics) {
        // This has to come before the tail is recorded, since the bodies are looked up there.
        BoneBuilderFish::BuildRigids(m_nodesBackward, 0);
        // The physics ratios replace the others as a whole, and only when their count fits the
        // nodes.
        if (m_swingRatioBackPhysicsOverwrite.size() == m_swingRatioBack.size()) {
            m_swingRatioBack = m_swingRatioBackPhysicsOverwrite;
        }
    }
    for (size_t index = 0; index < m_nodesBackward.size(); ++index) {
        Transform& node = m_nodesBackward[index]->transform();
        // The rest pose is taken once, here; the late frame puts the joints back to it.
        _tail.push_back({node, node.GetComponent<RigidBody>(), node.localPosition(),
                         NormalizedAngles(node.localEulerAngles()), m_swingRatioBack[index]});
    }
    for (BreastFin& fin : _breastFins) {
        fin.Start();
    }
}

float AnimatorFish::speedRatio() const { return _transformer ? _transformer->speedRatio() : _constantSpeed; }

float AnimatorFish::SwingOf(size_t index) const {
    // The bend from turning goes into the first joint alone, and the joints after it follow as its
    // children do.
    const float swing = (index == 0 ? _turn : 0) + m_amplitude * Breadth(speedRatio()) * std::sin(m_localTime);
    // A ratio of 1 keeps the swing as it is; 0.5 makes a swing of 9 into 4, halfway from -1.
    return LerpUnclamped(-1, swing, _tail[index].swingRatio);
}

void AnimatorFish::OnFrame() {
    if (isVisible) {
        for (const BreastFin& fin : _breastFins) {
            fin.Update(speedRatio());
        }
    }
}

void AnimatorFish::OnStep() {
    constexpr float kBendPerTurnRate = -5;
    constexpr float kSharpestBend = 90;  ///< degrees
    constexpr float kRadiansPerSecond = 1.5f;
    if (!isVisible) {
        return;
    }

    float effort = 1;
    if (_transformer) {
        const float turnRate = _transformer->angularVelocity().y;
        // A turn rate of 10 bends the tail by -50 degrees; 20 would give -100 and is held at -90.
        _turn = Clamp(kBendPerTurnRate * turnRate, -kSharpestBend, kSharpestBend);
        // A fish that neither turns nor moves has no effort, so its tail stops in mid-swing.
        // Without a transformer the effort stays 1.
        effort = std::abs(turnRate) + _transformer->localVelocity().z / 2;
    }
    // The phase is added up rather than worked out from the clock, so a change of speed alters the
    // pace without making the tail jump.
    m_localTime += (1 + speedRatio() / 2) * effort * Time::kStepSeconds * kRadiansPerSecond * m_swingSpeed;
    if (_physics && hasAxis()) {
        PushTail();
    }
}

void AnimatorFish::PushTail() const {
    constexpr float kTorquePerDegree = -26.5f;

    for (size_t index = 0; index < _tail.size(); ++index) {
        const TailJoint& joint = _tail[index];
        if (joint.body) {
            // The signed difference keeps the spring right across the wrap: a reading of 350 about
            // a centre of 0 is a bend of -10, not 350.
            const float bend = DeltaAngle(_axisCenterAngle, joint.transform->localEulerAngles()[axisIndex()]);
            Vector3 torque;
            // The swing drives the joint while the spring pulls it back to the centre angle; a
            // negative spring counts as none.
            torque[axisIndex()] = kTorquePerDegree * SwingOf(index) - std::max(0.0f, m_backwardSpring) * bend;
            joint.body->AddLocalTorque(torque, Push::Acceleration);
        }
    }
}

void AnimatorFish::OnLateFrame() {
    if (!isVisible || !hasAxis()) {
        return;
    }
    for (size_t index = 0; index < _tail.size(); ++index) {
        const TailJoint& joint = _tail[index];
        Vector3 angles = joint.restAngles;
        if (!_physics) {
            // The swing is added to the rest angle, not to the present one, so it can't build up
            // from frame to frame.
            angles[axisIndex()] += SwingOf(index);
        } else if (joint.body) {
            angles = LimitedAngles(joint);
        }
        // The position is put back too, so joints moved by physics don't drift away from their
        // rest places.
        joint.transform->SetLocalPose(joint.restPosition, Quaternion::Euler(angles));
    }
}

/// The solver lets a tail stray further than looks right.
Vector3 AnimatorFish::LimitedAngles(const TailJoint& joint) const {
    constexpr float kPlayOffAxis = 5;

    Vector3 angles = NormalizedAngles(joint.transform->localEulerAngles());
    for (int axis = 0; axis < 3; ++axis) {
        if (axis == axisIndex()) {
            // The swing axis may stray by the limit from its rest angle plus the centre angle; the
            // other axes get 5 degrees.
            angles[axis] = Math::AngleRangeClamp(angles[axis], _limtAngle, joint.restAngles[axis] + _axisCenterAngle);
        } else {
            const float rest = _animationAxis == eAXIS::X ? 0 : joint.restAngles[axis];
            angles[axis] = Math::AngleRangeClamp(angles[axis], kPlayOffAxis, rest);
        }
    }
    return angles;
}

}  // namespace zentrox
