#pragma once

#include "gadgets/chains/spline_chain.h"

namespace zentrox {

class CapsuleCollider;
class Joint;

/// A chain with a weight at its end, which is pulled back whenever the joints alone would let it stretch.
class SplineChainLong : public SplineChain {
public:
    virtual float length() const { return defaultLength() != 0 ? defaultLength() : realLength(); }

protected:
    void OnCreate() override;
    void OnStep() override;
    Vector3 firstPosition() const override;
    bool outLength() const override { return _outLength; }

private:
    Ref<Joint> _rootJoint;
    bool _outLength = false;
};

/// A long chain that can be paid out and reeled in. The far body comes out first and the root last.
class SplineChainVariable : public SplineChainLong {
public:
    float length() const override { return defaultLength() * _ratio; }
    /// From the first body to the last, as built.
    float chainLength() const { return _chainLength; }
    int activeJointCount() const;
    /// Counted from the far end, and at least 1.
    int activeJointCountReloading() const;

    /// `ratio` runs from 0, reeled in, to 1. Bodies come out at `parentBody`, and wait at `homePosition` when in.
    void SetLength(float ratio, const RigidBody& parentBody, const Transform& homePosition);
    void SetHomePosition(const Transform& home) const;
    /// Mirrors the root's attachment for that hand.
    void SetRight(int right);
    void LockRotate(bool lock) const;

protected:
    void OnCreate() override;
    int chainStartIndex() const override;

private:
    /// What a body hangs on.
    struct Attachment {
        Ref<RigidBody> body;
        Vector3 anchor;
    };

    int bodyCount() const { return static_cast<int>(_bodies.size()); }
    void Hang(int index, const Attachment& attachment) const;
    void PayOutPartly(int index, float share, const RigidBody& parentBody) const;
    void ReelIn(int index, const Transform& home) const;

    std::vector<Attachment> _original;  ///< by body
    Ref<CapsuleCollider> _rootCapsuleCollider;
    float _chainLength = 0;
    float _ratio = 1;
    int _right = 0;
};

}  // namespace zentrox
