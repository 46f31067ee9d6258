#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "framework/math/axis.h"

namespace zentrox {

class RigidBody;
class Transformer;

/// Swings the tail and fins of something fish-shaped, faster and flatter the faster it swims.
class AnimatorFish : public Component {
public:
    /// A pair of side fins, which beat at rest and fold back at speed.
    struct BreastFin {
        void ListFields(FieldList& fields);
        void Start();
        void Update(float speedRatio) const;

        Vector3 _axis = Vector3::up;
        std::vector<Ref<Transform>> _nodes;
        float _amptitude = 60;  ///< degrees
        std::vector<Quaternion> _defaultRotation;
    };

    /// The tail's joints, root first. Set them before the start.
    void SetNodesBackward(std::vector<Ref<SceneObject>> nodes) { m_nodesBackward = std::move(nodes); }

    /// It moves only while this is set.
    bool isVisible = true;

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnStep() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    struct TailJoint {
        Ref<Transform> transform;
        Ref<RigidBody> body;
        Vector3 restPosition;
        Vector3 restAngles;
        float swingRatio = 1;
    };

    float speedRatio() const;
    int axisIndex() const { return ToInt(_animationAxis) - ToInt(eAXIS::X); }
    bool hasAxis() const { return _animationAxis >= eAXIS::X && _animationAxis <= eAXIS::Z; }
    /// In degrees.
    float SwingOf(size_t index) const;
    void PushTail() const;
    Vector3 LimitedAngles(const TailJoint& joint) const;

    std::vector<Ref<SceneObject>> m_nodesBackward;
    std::vector<BreastFin> _breastFins;
    eAXIS _animationAxis = eAXIS::Y;
    float m_amplitude = 10;  ///< degrees
    float m_swingSpeed = 1;
    std::vector<float> m_swingRatioBack;  ///< by joint; 1 where it has none
    float _constantSpeed = 1;             ///< the speed ratio when nothing reports one

    bool _physics = false;  ///< the tail is a chain of bodies; the next four apply only then
    std::vector<float> m_swingRatioBackPhysicsOverwrite;
    float _axisCenterAngle = 0;
    float m_backwardSpring = 0;
    float _limtAngle = 40;

    Ref<Transformer> _transformer;
    std::vector<TailJoint> _tail;
    float m_localTime = 0;  ///< the phase of the swing, in radians
    float _turn = 0;        ///< degrees by which the tail's root bends into a turn
};

}  // namespace zentrox
