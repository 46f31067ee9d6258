#include "gadgets/powered/gadget_pilebunker.h"

#include <cmath>

#include "battle/effects/effects_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "framework/physics/layer_util.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetPilebunker);

void GadgetPilebunker::ListFields(FieldList& fields) {
    Gadget::ListFields(fields);
    fields.Add("_joint", _joint);
    fields.Add("_pileForce", _pileForce);
    fields.Add("_cylinder", _cylinder);
    fields.Add("attackSec", attackSec);
    fields.Add("mass", mass);
}

void GadgetPilebunker::TriggerAction() {
    if (!_joint) {
        return;
    }
    const bool firing = _pileState == 0;
    _pileState = firing ? 1 : 0;
    if (firing) {
        // Fired, the pile runs out as far as the joint's limit lets it.
        JointSettings& settings = _joint->Edit();
        settings.zMotion = AxisMotion::Limited;
        settings.zDrive = {};
        Invoke();
        _firedTime = Time::now();
        StartRoutine(Ram());
    } else {
        StartRoutine(Reload());
    }
}

Routine GadgetPilebunker::Ram() {
    const Ref<RigidBody> pile = _joint ? _joint->GetComponent<RigidBody>() : nullptr;
    const int steps = static_cast<int>(std::ceil(attackSec / Time::kStepSeconds));
    for (int step = 0; step < steps && pile; ++step) {
        co_await NextStep{};
        if (pile) {
            pile->AddForce(pile->transform().DirectionToWorld({0, 0, _pileForce}), Push::Acceleration);
        }
    }
    if (pile) {
        pile->SetMass(0.01f);
    }
    if (_cylinder) {
        _cylinder->SetEnabled(false);
    }
}

float GadgetPilebunker::Stroke() const {
    const Ref<RigidBody> frame = _joint->connectedBody();
    if (!frame) {
        return 0;
    }
    const JointSettings& settings = _joint->settings();
    return Distance(_joint->transform().PointToWorld(settings.anchor),
                    frame->transform().PointToWorld(settings.connectedAnchor));
}

Routine GadgetPilebunker::Reload() {
    // The ram is drawn home along its track before the joint locks it there. Locked where it stood, the joint would
    // stand open by the whole stroke and fling the ram back at once.
    constexpr float kReturnRate = 30;  // per second: critically damped, home in about a sixth of a second
    constexpr float kHomeDistance = 0.02f;
    constexpr int kMostReturnSteps = 25;  // a ram held out by something is locked where it is after half a second
    const Ref<RigidBody> pile = _joint ? _joint->GetComponent<RigidBody>() : nullptr;
    if (!pile) {
        co_return;
    }
    JointSettings& settings = _joint->Edit();
    settings.targetPosition = {};
    settings.zDrive = {pile->mass() * kReturnRate * kReturnRate, 2 * pile->mass() * kReturnRate};
    for (int step = 0; step < kMostReturnSteps && Stroke() > kHomeDistance; ++step) {
        co_await NextStep{};
        if (!_joint || !pile || isFired()) {
            co_return;  // fired again on the way back
        }
    }
    JointSettings& locked = _joint->Edit();
    locked.zMotion = AxisMotion::Locked;
    locked.zDrive = {};

    constexpr int kSettleSteps = 3;
    for (int step = 0; step < kSettleSteps; ++step) {
        co_await NextStep{};
    }
    if (pile) {
        pile->SetMass(mass);
    }
    if (_cylinder) {
        _cylinder->SetEnabled(true);
    }
}

Routine GadgetPilebunker::Explode(Vector3 point, Vector3 normal) {
    co_await Seconds(0.1f);
    if (const Ref<SceneObject> blast = EffectsManager::CommonEffect(CommonEffets::Expl, point, normal, eTEAM_ID::P0)) {
        blast->SetLayer(teamId() == eTEAM_ID::P0 ? Layer::kP0Explosion : Layer::kP1Explosion);
    }
}

Ref<CreatureBody> GadgetPilebunker::HandleCollision(const Collision& collision, bool stay) {
    const Ref<CreatureBody> damaged = Gadget::HandleCollision(collision, stay);
    if (!_explExec && damaged && !stay && collision.otherObject && LayerUtil::IsBody(collision.otherObject->layer())) {
        const ContactPoint& contact = collision.firstContact();
        _explExec = StartRoutine(Explode(contact.point, contact.normal));
    }
    return damaged;
}

void GadgetPilebunker::OnFrame() {
    Gadget::OnFrame();
    const Ref<RaycastManager> rays = RaycastManager::Instance();
    if (!rays || !isEquiped() || isFired()) {
        raycastId.SetInvalid();
        return;
    }
    const Ref<Transform> tip = _tipTransform ? _tipTransform : Ref<Transform>(&transform());
    constexpr float kReach = 3;
    rays->RequestRaycast(raycastId, tip->position(), tip->forward(), kReach,
                         LayerGameUtil::GetAttackLayerMask(teamId()));
}

/// The computer fires when the pile points at a body, and presses again to reload once the ram is spent.
bool GadgetPilebunker::GetAiTrigger(bool& trigger, Ref<VoskAi> /*ai*/) {
    bool wanted = false;
    if (isFired()) {
        wanted = Time::now() - _firedTime > attackSec * 3;
    } else if (const Ref<RaycastManager> rays = RaycastManager::Instance();
               rays && raycastId.isValid() && rays->HasResult(raycastId)) {
        const RayHit& hit = rays->GetRaycastResult()[raycastId._index];
        wanted = hit.distance > 0 && hit.collider && LayerUtil::IsBody(hit.collider->object().layer());
    }
    trigger = tapAiModule.GetAiTrigger(wanted);
    return true;
}

}  // namespace zentrox
