#pragma once

#include "creatures/joints/physics_rotation_syncer_simple.h"

namespace zentrox {

class ParameterHolder;

/// A limb of a creature: its masses, springs, dampers and drag come from the creature's tuning. Legs are of this class.
class PhysicsRotationSyncer : public PhysicsRotationSyncerSimple {
public:
    virtual bool isArm() const { return false; }
    bool isSleep() const { return _sleep > 0; }
    Ref<ParameterHolder> Param() const { return _param; }

    /// The chain's place on its side: 0 for the arm, then the legs from front to back.
    int legIndex() const { return _legIndex; }
    void SetLegIndex(int index) { _legIndex = index; }
    void SetDumperScale(float scale) { _dumperScale = scale; }

    /// Gives every link that mass times `ratio`, and the joints the springs that go with it.
    virtual void SetMass(float mass, float ratio);

    /// 0 is the last body.
    Ref<RigidBody> GetLastBody(int fromEnd = 0) const { return _bodies.at(_bodies.size() - 1 - fromEnd); }
    /// From the last link to where it should be.
    Vector3 targetDiff() const;
    /// Puts every link on its target at once.
    void SyncBodyPositions();

    int GetSolverIterations(int link) const override;
    int GetSolverVelocityIterations(int link) const override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnChainStart() override;

    TorqueMode GetTorqueMode(int link) const override;
    float GetTorqueMultiply(int link) const override;
    float GetJointDumperMultiply(int link) const override;
    float syncJointSpring() const override;

    virtual void DragUpdate();
    /// Gives every link that drag, and the chain the battle's exponent and its solver iterations.
    void ApplyDrag(float drag, float angularDrag);

    Ref<ParameterHolder> _param;
    std::vector<float> _massChache;  ///< this and the factors go by link
    std::vector<float> _JointTorqueMultiplyCache;
    std::vector<float> _JointDumperMultiplyCache;

private:
    int _legIndex = 0;
    float _dumperScale = 1;
    float _syncJointSpringRatio = 1;
};

}  // namespace zentrox
