#pragma once

#include "engine/scene/component.h"
#include "gadgets/chains/spline_chain_job.h"

namespace zentrox {

class RigidBody;

/// A chain: a few jointed bodies, drawn as many links along the curve through them. Both lists begin at the root.
class SplineChain : public Component {
public:
    /// Along the bodies, as built and as it is now.
    float defaultLength() const { return _defaultLength; }
    float sumLength() const;
    /// From the first body straight to the last.
    Vector3 chainVector() const;
    float realLength() const { return chainVector().magnitude(); }
    /// 1 when pulled straight.
    float straitRatio() const { return Clamp01(realLength() / _defaultLength); }

    /// -1 for a body that is not part of the chain.
    int GetRigidbodyIndex(Ref<RigidBody> body) const;
    Ref<RigidBody> GetRigidbody(int index) const { return _bodies.at(index); }
    const std::vector<Ref<RigidBody>>& bodies() const { return _bodies; }
    /// The visible links.
    const std::vector<Ref<Transform>>& links() const { return _chain; }

    void SetJointIteration(int count) const;
    void SetChainMass(float mass) const;
    /// A locked chain bends no further than it does now.
    void SetChainLock(bool lock);
    /// Leaves the links for one frame where something else has put them.
    void ResetChain() { _resetChain = true; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnLateFrame() override;

    virtual int chainStartIndex() const { return 0; }
    virtual Vector3 firstPosition() const;
    virtual bool outLength() const { return false; }

    std::vector<Ref<Transform>> _chain;
    std::vector<Ref<RigidBody>> _bodies;
    /// Where the chain leaves what holds it, when that lies before the first body; the links begin there.
    Ref<Transform> _origin;

private:
    void ReadLinks();

    SplineChainJob _job;
    float _defaultLength = 0;
    bool chainLocked = false;
    bool _resetChain = false;
};

}  // namespace zentrox
