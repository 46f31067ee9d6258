/*
 * Turns a row of jointed segments from a stiff blade into a whip and back by scaling the joints'
 * connected anchors between 1 and 2.5 times their built spacing. A tap on the owning copy starts a
 * change, OnStep carries it through in one second, and the owner then enters the end state.
 * OnStateChanged applies each new state and, online, sends it from the owner to the RecvState of
 * the others. The per-segment lists are filled together in OnCreate and share one index, so their
 * order must stay the same. Outside the folded state, a punch pushes _ball across the chain.
 */
#include "gadgets/chains/gadget_garian.h"

#include "battle/effects/effects_manager.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "creatures/legs/leg_controller.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/renderer.h"
#include "gadgets/chains/spline_chain.h"
#include "gadgets/gadget_messages.h"
#include "input/ai/vosk_ai.h"
#include "input/input_base.h"
#include "net/message_reader.h"

namespace zentrox {
namespace {

/// Of the rest spacing, once fully out. It holds the stretch that lengthening reached: a jump beyond it would tear
/// every joint open by half a section for a step.
constexpr float kLongStretch = GadgetGarian::LogRatio;

}  // namespace

REGISTER_COMPONENT(GadgetGarian);

void GadgetGarian::ListFields(FieldList& fields) {
    Gadget::ListFields(fields);
    fields.Add("_splineChain", _splineChain);
    fields.Add("_changeSound", _changeSound);
    fields.Add("_through", _through);
    fields.Add("_gravity", _gravity);
    fields.Add("_ball", _ball);
    fields.Add("_swingAccel", _swingAccel);
    fields.Add("_tipRenderer", _tipRenderer);
}

void GadgetGarian::OnCreate() {
    // SetRight calls this as well and may come first; a second pass would add every segment to the
    // lists again.
    if (std::exchange(_created, true)) {
        return;
    }
    Gadget::OnCreate();
    for (const Ref<RigidBody>& body : _splineChain->bodies()) {
        const Ref<Joint> joint = body->GetComponent<Joint>();
        // Switched off so that the engine does not work out the anchors itself and replace the
        // scaled ones.
        joint->Edit().autoConnectedAnchor = false;
        _connectedAnchors.push_back(joint->settings().connectedAnchor);
        _joints.push_back(joint);
        _restPositions.push_back(body->transform().localPosition());
        // Added even if the segment has no box, to keep the index in step with _joints; FitBoxes
        // skips the null.
        _collides.push_back(body->GetComponent<BoxCollider>());
    }
    _chainEnd = _splineChain->bodies().back();
    RegisterMessageHandler(&GadgetGarian::RecvState, GadgetMsgIds::MsgExState, eSender::Owner);
    // Called directly, since SetLongMode(Idle) would see no change and leave the joints unlocked.
    OnStateChanged();
    // Has to follow OnStateChanged, which sets the clock to 0.
    _stateTime = 1;  // a new blade, which has come loose as nobody holds it, folds at its first step
}

void GadgetGarian::SetRight(int right, bool reverse) {
    OnCreate();
    Gadget::SetRight(right, reverse);
    if (!_joints.empty() && transform().childCount() > 0) {
        // The stored anchor gets the same x, because SetConnectedAnchorRatio rebuilds the joint's
        // anchor from it at the next change of spacing.
        Vector3& anchor = _joints.front()->Edit().connectedAnchor;
        anchor.x = transform().child(0).localPosition().x;
        _connectedAnchors.front().x = anchor.x;
    }
}

void GadgetGarian::OnGetParent(Ref<RigidBody> body) {
    Gadget::OnGetParent(body);
    if (!parentArm()) {
        // A folded blade stays folded.
        if (_longMode != State::Idle) {
            SetLongMode(State::Short);
        }
        _voskAi = nullptr;
    } else {
        _voskAi = parentArm()->GetComponentInParent<VoskAi>();
    }
}

// Does not ask who owns the blade, as RecvState comes through here too; OnStep and the trigger
// methods ask before they call. Setting the present state again does not restart the clock.
void GadgetGarian::SetLongMode(State state) {
    if (std::exchange(_longMode, state) != state) {
        OnStateChanged();
    }
}

void GadgetGarian::OnStateChanged() {
    _stateTime = 0;
    // A blade dropped halfway through lengthening stands at 1.75, and shortening then runs from
    // 1.75 to 1 over a full second.
    _ratioAtChange = _anchorRatio;
    // The two end states set their spacing outright, so a copy whose own clock is behind the
    // owner's message still ends at the right length.
    if (_longMode == State::Long) {
        SetConnectedAnchorRatio(kLongStretch);
    } else if (_longMode == State::Idle) {
        SetConnectedAnchorRatio(1);
    }
    if (_gravity && _chainEnd) {
        _chainEnd->SetUseGravity(_longMode == State::Logen || _longMode == State::Long);
    }
    const bool folded = _longMode == State::Idle;
    for (const Ref<Joint>& joint : _joints) {
        // Locked joints make the blade stiff; free ones let the same segments bend as a whip.
        joint->Edit().SetAngularMotion(folded ? AxisMotion::Locked : AxisMotion::Free);
    }
    if (folded) {
        // Comes after the spacing has gone back to 1, so that the built positions and the anchors
        // agree when the chain is reset.
        StraightenSegments();
        _splineChain->ResetChain();
    }
    if ((_longMode == State::Logen || _longMode == State::Short) && EffectsManager::isExists() && _changeSound) {
        EffectsManager::SoundEffect(_changeSound, position());
    }
    if (isOnline() && isLocal()) {
        MessageWriter writer = SendMessageStart(GadgetMsgIds::MsgExState);
        writer.WriteByte(static_cast<uint8_t>(_longMode));
        SendMessageEnd(writer, eNetworkChannels::Reliable);
    }
}

void GadgetGarian::RecvState(MessageReader& reader) {
    const int state = reader.ReadByte();
    // A byte past Short names no state and is dropped before the cast.
    if (state <= static_cast<int>(State::Short)) {
        SetLongMode(static_cast<State>(state));
    }
}

void GadgetGarian::SetConnectedAnchorRatio(float ratio) {
    _anchorRatio = ratio;
    for (size_t index = 0; index < _joints.size(); ++index) {
        // Scaled from the anchors as built, not the present ones, so calls do not add up: 1.5
        // followed by 2 gives 2, not 3.
        _joints[index]->Edit().connectedAnchor = _connectedAnchors[index] * ratio;
    }
}

/// Back where they were built, so that each joint closes as the segments turn straight.
void GadgetGarian::StraightenSegments() const {
    for (size_t index = 0; index < _joints.size(); ++index) {
        _joints[index]->transform().SetLocalPose(_restPositions[index], Quaternion::identity);
    }
    for (const Ref<Transform>& link : _splineChain->links()) {
        link->SetLocalRotation(Quaternion::identity);
    }
}

void GadgetGarian::OnStep() {
    _stateTime += Time::kStepSeconds;
    const float along = Clamp01(_stateTime);
    if (_longMode == State::Short) {
        SetConnectedAnchorRatio(Lerp(_ratioAtChange, 1.0f, along));
        // Only the owner ends the change. The others stay at the clamped end value until its
        // message comes.
        if (isLocal() && _stateTime >= 1) {
            SetLongMode(State::Idle);
        }
    } else if (_longMode == State::Logen) {
        SetConnectedAnchorRatio(Lerp(_ratioAtChange, LogRatio, along));
        if (isLocal() && _stateTime >= 1) {
            SetLongMode(State::Long);
        }
    }
    Gadget::OnStep();
    if (_longMode == State::Idle) {
        // Repeated at each folded step, after the base's, so that small shifts from the physics
        // cannot build up.
        StraightenSegments();
    }
    FitBoxes();
    if (const Ref<PhysicsRotationSyncerArm> arm = parentArm();
        arm && isLocal() && _longMode != State::Idle && arm->isPunching()) {
        Lash(*arm);
    }
}

/// Each segment's box reaches to the next segment, however far the chain has been stretched.
void GadgetGarian::FitBoxes() const {
    // The last segment has no next one to reach to and keeps its box as built.
    for (size_t index = 0; index + 1 < _joints.size(); ++index) {
        if (const Ref<BoxCollider>& box = _collides[index]) {
            const float length =
                Distance(_joints[index]->transform().position(), _joints[index + 1]->transform().position());
            const Vector3 size = box->size();
            const Vector3 center = box->center();
            box->SetSize({size.x, length, size.z});
            // The box starts at its own joint and runs along y: for joints 0.4 apart it is 0.4
            // long with its centre at 0.2.
            box->SetCenter({center.x, length / 2, center.z});
        }
    }
}

/// The point follows the claw's swing across the chain, or whirls round a creature that twists.
void GadgetGarian::Lash(const PhysicsRotationSyncerArm& arm) {
    constexpr float kTaut = 0.9f;
    constexpr float kLift = 0.5f;
    Vector3 outward = (_ball->worldCenterOfMass() - mainRigidbody()->position()).normalized();
    if (_input && _input->armRotY() > 0) {
        // Until the chain is taut, the point is pushed straight outward; after that the push turns
        // a quarter towards the side of the spin.
        if (_splineChain->straitRatio() > kTaut && _voskAi && _voskAi->myBody()) {
            const CreatureBody& holder = *_voskAi->myBody();
            const float quarterTurn = holder.mainRigidbody()->angularVelocity().y > 0 ? 90 : -90;
            outward = Quaternion::AngleAxis(quarterTurn, holder.legController()->groundNormal()) * outward;
        }
        // Halving the height keeps the whirl flatter. The vector is not normalized again, so a
        // steep push is also weaker: (0.6, 0.8, 0) becomes (0.6, 0.4, 0).
        _ball->AddForce(Vector3{outward.x, outward.y * kLift, outward.z} * _swingAccel, Push::Acceleration);
        return;
    }
    const Vector3 across = Cross(arm.lastBody()->velocity(), outward).normalized();
    // Leaves the part of the arm's velocity that is square to the chain: with outward (1, 0, 0)
    // and a velocity of (2, 5, 0), the push goes along (0, 1, 0).
    _ball->AddForce(Cross(-across, outward).normalized() * _swingAccel, Push::Acceleration);
}

void GadgetGarian::TriggerAction() {
    if (isLocal()) {
        tapModule.TriggerAction();
    }
}

void GadgetGarian::TriggerReleaseAction() {
    if (!isLocal() || !tapModule.TriggerReleaseAction()) {
        return;
    }
    // A tap during lengthening or shortening matches neither case, so a change that has begun runs
    // to its end.
    if (_longMode == State::Long) {
        SetLongMode(State::Short);
    } else if (_longMode == State::Idle) {
        SetLongMode(State::Logen);
    }
}

eGadgetTriggerType GadgetGarian::GetTriggerType(int right) const {
    return right == Right() ? eGadgetTriggerType::Tap : Gadget::GetTriggerType(right);
}

/// The computer lets the whip out for a punch and folds it again between punches.
bool GadgetGarian::GetAiTrigger(bool& trigger, Ref<VoskAi> ai) {
    const eARMSTATE armState = ai->GetArmState(Right());
    const bool punching = armState == eARMSTATE::PreparePunch || armState == eARMSTATE::Punching || isAttacking();
    // A tap is wanted only from a folded blade during a punch or from an extended one between
    // punches. In the other states the blade is already as needed or on its way.
    if (_longMode != (punching ? State::Idle : State::Long)) {
        return false;
    }
    trigger = tapAiModule.GetAiTrigger(true);
    return true;
}

bool GadgetGarian::IsGuarded(const Collider& collider) const {
    // With _through set, the segments' own boxes escape guarding while the gadget's other
    // colliders can still be guarded; without it, all of them can.
    return !_through ||
           std::ranges::none_of(_collides, [&](const Ref<BoxCollider>& box) { return box.get() == &collider; });
}

Ref<SceneObject> GadgetGarian::CollisionContactCluster(Ref<SceneObject> /*part*/) const { return &object(); }

Ref<Renderer> GadgetGarian::attackRenderer() const { return _tipRenderer ? _tipRenderer : Gadget::attackRenderer(); }

float GadgetGarian::Range() const {
    // Only the stretch beyond the built spacing counts: a sum of 2 at a ratio of 2.5 adds 3.
    return Gadget::Range() + (_longMode == State::Idle ? 0 : _splineChain->sumLength() * (_anchorRatio - 1));
}

bool GadgetGarian::OnSerialize(MessageWriter& writer) {
    writer.WriteVector3(_ball->worldCenterOfMass());
    return Gadget::OnSerialize(writer);
}

void GadgetGarian::OnDeserialize(MessageReader& reader) {
    // Read before the base's data, as OnSerialize writes it.
    const Vector3 ball = reader.ReadBoundedVector3();
    Gadget::OnDeserialize(reader);
    _ballSyncer.RecordPosition({.position = ball});
}

void GadgetGarian::FixedUpdateOnNetwork() {
    // A folded blade is put in place by StraightenSegments at every step, so drawing the point to
    // a recorded position would work against it. The base's syncing is skipped as well.
    if (_longMode != State::Idle) {
        _ballSyncer.Sync(*_ball);
        Gadget::FixedUpdateOnNetwork();
    }
}

}  // namespace zentrox
