#include "gadgets/blades/gadget_joint.h"

#include "engine/physics/collider.h"
#include "engine/physics/joint.h"

namespace zentrox {
namespace {

constexpr float kSegmentMass = 0.02f;  ///< until the gadget is weighed in a hand
constexpr float kSegmentShare = 0.2f;  ///< of the gadget's mass, for each segment once weighed
constexpr int kSegmentIterations = 10;

}  // namespace

REGISTER_COMPONENT(GadgetJoint);

void GadgetJoint::ListFields(FieldList& fields) {
    Gadget::ListFields(fields);
    fields.Add("_joints", _joints);
}

void GadgetJoint::OnCreate() {
    for (const Ref<Joint>& joint : _joints) {
        _defaultRot.push_back(joint->transform().localRotation());
        const Ref<RigidBody> body = joint->GetComponent<RigidBody>();
        body->SetMass(kSegmentMass);
        body->SetSolverIterations(kSegmentIterations);
        body->SetSolverVelocityIterations(kSegmentIterations);
        _rigids.push_back(body);
    }
    Gadget::OnCreate();
}

void GadgetJoint::OnStep() {
    for (size_t index = 0; index < _joints.size(); ++index) {
        _joints[index]->transform().SetLocalRotation(_defaultRot[index]);
    }
    Gadget::OnStep();
}

void GadgetJoint::SetMassRatio(float ratio) {
    const bool changed = ratio != _prevMassRatio;
    Gadget::SetMassRatio(ratio);
    if (changed) {
        for (const Ref<RigidBody>& body : _rigids) {
            body->SetMass(realMass() * ratio * kSegmentShare);
        }
    }
}

/// From a quarter of the gadget's keenness at the segment nearest the handle, for four of them, to all of it at the
/// last; the handle does not cut at all.
float GadgetJoint::GetSharpNess(const Collision& collision) const {
    const Ref<RigidBody> own = collision.ownCollider ? collision.ownCollider->body() : nullptr;
    const auto found = std::ranges::find(_rigids, own);
    const int index = found == _rigids.end() ? -1 : static_cast<int>(found - _rigids.begin());
    return Clamp01(static_cast<float>(index + 1) / static_cast<float>(_rigids.size())) *
           Gadget::GetSharpNess(collision);
}

}  // namespace zentrox
