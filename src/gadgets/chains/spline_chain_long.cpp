/*
 * Handles chains with a weight at the end, of fixed length or paid out by a ratio. Each step the
 * base compares the straight span with the built length, pulls the last body back when it is
 * exceeded, and has the links drawn straight. The variable chain records in OnCreate how its
 * joints were attached, and SetLength then rehangs, shows or hides bodies from that record. Links
 * that are still wound in are held at the start through chainStartIndex.
 */
#include "gadgets/chains/spline_chain_long.h"

#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape_colliders.h"
#include "framework/physics/physics_util.h"

namespace zentrox {

REGISTER_COMPONENT(SplineChainLong);
REGISTER_COMPONENT(SplineChainVariable);

void SplineChainLong::OnCreate() {
    SplineChain::OnCreate();
    _rootJoint = _bodies.front()->GetComponent<Joint>();
}

// The curve starts where the root joint is attached, not at the middle of the root body.
Vector3 SplineChainLong::firstPosition() const { return GetConnectedAnchorPositionWorld(*_rootJoint); }

void SplineChainLong::OnStep() {
    constexpr float kPullPerUnit = 100;
    const Vector3 span = chainVector();
    const float stretch = span.magnitude() - defaultLength();
    _outLength = stretch > 0;
    if (_outLength) {
        RigidBody& weight = *_bodies.back();
        // Motion along the span is cancelled first, while swinging across it stays. The pull then
        // grows with the excess: 0.2 units too long gives an acceleration of 20.
        weight.AddForce(-Project(weight.velocity(), span), Push::VelocityChange);
        weight.AddForce(span.normalized() * (-stretch * kPullPerUnit), Push::Acceleration);
    }
}

void SplineChainVariable::OnCreate() {
    constexpr int kSolverIterations = 100;
    SplineChainLong::OnCreate();
    for (const Ref<RigidBody>& body : _bodies) {
        Joint& joint = *body->GetComponent<Joint>();
        // Anchors are set by hand from here on, so the automatic ones are turned off before the
        // built anchor is recorded.
        joint.Edit().autoConnectedAnchor = false;
        _original.push_back({joint.connectedBody(), joint.settings().connectedAnchor});
        body->SetSolverIterations(kSolverIterations);
    }
    _rootCapsuleCollider = _bodies.front()->GetComponent<CapsuleCollider>();
    _chainLength = realLength();
}

int SplineChainVariable::chainStartIndex() const {
    const int links = static_cast<int>(_chain.size());
    // With 30 links, a ratio of 0.5 gives floor(0.5 * 28) - 2 = 12 links wound in, and a ratio of
    // 1 gives -2, raised to 0. At 0 the index equals the link count, which puts all links at the
    // start of the curve.
    return _ratio == 0 ? links : std::max(0, FloorToInt((1 - _ratio) * static_cast<float>(links - 2)) - 2);
}

void SplineChainVariable::SetLength(float ratio, const RigidBody& parentBody, const Transform& homePosition) {
    // _ratio starts at 1, the chain as built, so asking for 1 first changes nothing.
    if (std::exchange(_ratio, ratio) == ratio) {
        return;
    }
    const int last = bodyCount() - 1;
    if (ratio == 0) {
        // Fully reeled in, the far body takes over the root's own attachment and stays out, while
        // the others, the root included, are hidden.
        Hang(last, _original.front());
        for (int index = 0; index < last; ++index) {
            ReelIn(index, homePosition);
        }
        return;
    }

    // Reeling in fully has hidden the root, and bodies that are partly out need it to hang on.
    _bodies.front()->object().SetActive(true);
    for (int index = 0; index <= last; ++index) {
        // With four bodies and a ratio of 0.6, the shares from root to end are -0.6, 0.4, 1.4 and
        // 2.4: the last two are fully out, body 1 hangs on the root at 0.4 of its anchor, and the
        // root stays as it is.
        const float share = ratio * static_cast<float>(bodyCount()) - static_cast<float>(last - index);
        if (share >= 0) {
            PayOutPartly(index, std::min(share, 1.0f), parentBody);
        } else if (index > 0) {
            // The next body hangs on the root from now on, which must face as this one did, or it would jump.
            if (_bodies[index]->object().activeSelf()) {
                _bodies.front()->transform().SetRotation(_bodies[index]->transform().rotation());
            }
            ReelIn(index, homePosition);
        }
    }
}

void SplineChainVariable::PayOutPartly(int index, float share, const RigidBody& parentBody) const {
    const bool hangsAsBuilt = index == 0 || share == 1;
    const Attachment attachment =
        hangsAsBuilt ? _original[index] : Attachment{_bodies.front(), _original[index].anchor * share};

    // A hidden body is placed before it is shown, so it starts at its anchor. One that is already
    // out keeps the pose the simulation gave it.
    if (SceneObject& link = _bodies[index]->object(); !link.activeSelf()) {
        link.transform().SetPosition(parentBody.transform().PointToWorld(attachment.anchor));
        link.transform().SetRotation(parentBody.transform().rotation());
        link.SetActive(true);
    }
    Hang(index, attachment);

    // The root's capsule bridges the gap to the first body that is out.
    if (share < 1) {
        // When the root itself is the partial one, body 1 already hangs as built, so its full
        // anchor distance is bridged.
        const float gap = index == 0 ? _original[1].anchor.z : attachment.anchor.z;
        const Vector3 center = _rootCapsuleCollider->center();
        _rootCapsuleCollider->SetHeight(gap);
        _rootCapsuleCollider->SetCenter({center.x, center.y, gap / 2});
    }
}

void SplineChainVariable::Hang(int index, const Attachment& attachment) const {
    Joint& joint = *_bodies[index]->GetComponent<Joint>();
    joint.Edit().connectedAnchor = attachment.anchor;
    if (joint.connectedBody() != attachment.body) {
        joint.SetConnectedBody(attachment.body);
    }
}

void SplineChainVariable::ReelIn(int index, const Transform& home) const {
    Transform& link = _bodies[index]->transform();
    link.SetPosition(home.position());
    link.SetLocalRotation(Quaternion::identity);
    link.object().SetActive(false);
}

void SplineChainVariable::SetHomePosition(const Transform& home) const {
    _bodies.back()->transform().SetPosition(home.position());
}

void SplineChainVariable::SetRight(int right) {
    if (std::exchange(_right, right) != right) {
        // Each change of value flips the recorded anchor, say from 0.2 to -0.2. The joint receives
        // it when SetLength next hangs a body by this record.
        _original.front().anchor.x *= -1;
    }
}

void SplineChainVariable::LockRotate(bool lock) const {
    constexpr float kLockedDrag = 10;
    constexpr float kFreeDrag = 0.05f;
    for (const Ref<RigidBody>& body : _bodies) {
        body->SetAngularDrag(lock ? kLockedDrag : kFreeDrag);
    }
}

int SplineChainVariable::activeJointCount() const {
    // Counts from the first active body to the end, hidden ones in between included: if only body
    // 1 of four is hidden, the result is 4, while activeJointCountReloading gives 2.
    const auto first = std::ranges::find_if(_bodies, [](auto body) { return body->object().activeInHierarchy(); });
    return static_cast<int>(_bodies.end() - first);
}

int SplineChainVariable::activeJointCountReloading() const {
    const auto wound =
        std::find_if(_bodies.rbegin(), _bodies.rend(), [](auto body) { return !body->object().activeSelf(); });
    return std::max(1, static_cast<int>(wound - _bodies.rbegin()));
}

}  // namespace zentrox
