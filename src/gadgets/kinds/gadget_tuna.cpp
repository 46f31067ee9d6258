#include "gadgets/kinds/gadget_tuna.h"

#include "framework/math/vector_extensions.h"
#include "framework/physics/layer_util.h"

namespace zentrox {
namespace {

constexpr float kTurnGain = 0.5f;   ///< on the angle left to turn, less the turn under way
constexpr float kSwimHeight = 3;    ///< units over the ground that the probe found
constexpr float kBodyDepth = 1;     ///< from its origin down to its belly
constexpr float kProbeHeight = 50;  ///< the probe starts this high, and reaches down twice as far
constexpr float kProbeLength = 100;

}  // namespace

REGISTER_COMPONENT(GadgetTuna);

void GadgetTuna::ListFields(FieldList& fields) {
    Gadget::ListFields(fields);
    fields.Add("_handNode", _handNode);
    fields.Add("_thrust", _thrust);
    fields.Add("_centerOfStage", _centerOfStage);
    fields.Add("_swimRadius", _swimRadius);
    fields.Add("swimAccel", swimAccel);
    fields.Add("_controlTorque", _controlTorque);
}

void GadgetTuna::OnCreate() {
    _thrust.Setup(this);
    Gadget::OnCreate();
    SetFlag(eGadgetFlags::DontDestroy);  // it swims back from wherever it is dropped
}

// Held, it pulls where the claw points; otherwise, on the copy that owns it, it swims on by itself.
void GadgetTuna::OnStep() {
    Gadget::OnStep();
    const Ref<RigidBody> body = mainRigidbody();
    if (_thrust.FixedUpdateThrust(1) || !isLocal() || !body) {
        return;
    }
    ControlTourque();
    body->SetDrag(kSwimDrag);
    body->SetKinematic(false);
    body->AddLocalForce(swimAccel, Push::Acceleration);
}

void GadgetTuna::ControlTourque() {
    const Ref<RigidBody> body = mainRigidbody();
    if (!body) {
        return;
    }
    const Vector3 spin = body->angularVelocity();
    const Vector3 tilt = NormalizedAngles(Quaternion::FromTo(transform().up(), Vector3::up).eulerAngles());
    const Vector3 upright = (tilt - spin) * kTurnGain;
    const Vector3 local = IsZero(upright) ? Vector3::zero : body->rotation().inverse() * upright;
    body->AddLocalTorque({local.x * _controlTorque.x, 0, local.z * _controlTorque.z}, Push::Acceleration);

    const Ref<RaycastManager> rays = RaycastManager::Instance();
    if (!_centerOfStage || !rays) {
        return;
    }
    const Vector3 position = transform().position();
    const Vector3 centre = _centerOfStage->position();
    if (Distance(position, centre) > _swimRadius) {
        const Vector3 turn =
            NormalizedAngles(Quaternion::FromTo(transform().forward(), centre - position).eulerAngles());
        body->AddTorque((turn - spin) * (_controlTorque.y * kTurnGain), Push::Acceleration);
    }

    Vector3 ground;
    const float target = rays->HasHit(_raycast, ground) ? ground.y + kSwimHeight : centre.y;
    body->AddForce({0, target - (position.y - kBodyDepth), 0}, Push::Acceleration);

    rays->RequestRaycast(_raycast, {position.x, kProbeHeight, position.z}, Vector3::down, kProbeLength,
                         Layer::MaskOf(Layer::kStage));
}

void GadgetTuna::GetSyncAxis(eAxisFlag& position, eAxisFlag& rotation) const {
    position = eAxisFlag::XYZ;
    rotation = eAxisFlag::XYZ;
}

// Unlike other gadgets it is pulled to the owner's pose in every state, loose ones too, once both agree on the state.
void GadgetTuna::FixedUpdateOnNetwork() {
    if (state() != onlineState()) {
        return;
    }
    GetSyncAxis(_syncer.positionSyncAxis, _syncer.rotationAxis);
    if (const Ref<RigidBody> body = mainRigidbody()) {
        _syncer.Sync(*body);
    }
}

}  // namespace zentrox
