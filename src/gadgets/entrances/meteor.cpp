/*
 * Keeps a shell around an entering creature until it lands, then lets the creature go and removes
 * the shell. A landing may be noticed first by the contact callback or by OnLateFrame; both call
 * Release, which acts only once. Release starts Fadeout, which marks the ground, fades the
 * material and hands over to OnBreak. MeteorPhysics has its own OnBreak that scatters pieces,
 * MeteorTrolley has its own landing check and tips a cart over, and GimmickMeteor reports itself
 * to the stage's MeteorGimmick.
 */
#include "gadgets/entrances/meteor.h"

#include "battle/effects/effects_manager.h"
#include "creatures/body/collision_action.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/parameter_holder.h"
#include "engine/core/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "framework/physics/layer_util.h"
#include "gadgets/breakables/hit_reactions.h"
#include "gadgets/entrances/meteor_gimmick.h"
#include "input/ai/vosk_ai.h"

namespace zentrox {
namespace {

/// Props that stand on the stage, which a falling creature may meet before the ground.
constexpr int kStageProps = 17;
constexpr LayerMask kLandingMask = Layer::MaskOf(Layer::kStage, kStageProps);
constexpr float kLandingRay = 10;
constexpr float kLandingLift = 0.1f;
constexpr float kFadeSpeed = 2;        ///< of the alpha, each second
constexpr float kUprightLimit = 0.1f;  ///< of the cart's up axis, below which it lies flat

// The mask by 31 keeps the shift within the integer's width, since a shift by 32 or more is
// undefined.
bool IsLandingLayer(int layer) { return ((1u << (layer & 31)) & kLandingMask) != 0; }

}  // namespace

REGISTER_COMPONENT(Meteor);
REGISTER_COMPONENT(MeteorPhysics);
REGISTER_COMPONENT(MeteorTransporter);
REGISTER_COMPONENT(MeteorTrolley);
REGISTER_COMPONENT(GimmickMeteor);

// ---- the plain shell ----

void Meteor::ListFields(FieldList& fields) {
    fields.Add("_meteorHeight", _meteorHeight);
    fields.Add("_renderer", _renderer);
}

void Meteor::OnStart() {
    CreatureStarter::OnStart();
    // OnLateFrame writes this back each frame, so the shell does not turn with its parent.
    _rot = transform().rotation();
    if (_body && _body->paramH()) {
        const float scale = _body->paramH()->defaultScale();
        if (scale > 0) {
            // Divides out the creature's scale: at a default scale of 2 the shell's local scale is
            // halved.
            transform().SetLocalScale(transform().localScale() / scale);
        }
    }
    if (_renderer) {
        _material = _renderer->material();
        // Fadeout needs the starting colour, as it changes only the alpha.
        _color = _material ? _material->color() : Color::white;
    }
    if (const Ref<RigidBody> carrier = GetComponentInParent<RigidBody>()) {
        // The listener sits on the carrier's object, not on the shell, so OnDestroy has to remove
        // it separately.
        collisionAction = carrier->object().AddComponent<CollisionAction>();
        collisionAction->onCollisionEnter.Subscribe(this, &Meteor::OnCreatureContact);
    }
}

void Meteor::OnDestroy() {
    if (collisionAction) {
        Destroy(collisionAction);
    }
}

// Empty once Release has cleared the body.
std::optional<Vector3> Meteor::groundPoint() const {
    return _body ? std::optional(_body->groundPoint()) : std::nullopt;
}

void Meteor::OnCreatureContact(const Collision& collision) {
    // Touching another creature does not count, only the stage and its props.
    if (_body && collision.otherObject && IsLandingLayer(collision.otherObject->layer())) {
        Release();
    }
}

void Meteor::OnLateFrame() {
    if (_body) {
        const Ref<VoskAi> ai = _body->voskAi();
        // A creature run by the computer is judged by its AI's flag, others by the ground test.
        // Death also releases, so a shell does not wait for a landing that never comes.
        const bool landed = ai ? ai->HasStateFlag(AI_STATE_FLAGS::FIRST_GROUND) : _body->isOnGround();
        if (landed || _body->isDead()) {
            Release();
        }
    }
    transform().SetRotation(_rot);
}

void Meteor::Release() {
    if (!_body) {
        return;
    }
    CrearureRelease();
    // Clearing the body turns later calls into no-ops, so the fade starts once however many
    // contacts follow.
    _body = nullptr;
    StartRoutine(Fadeout());
}

Routine Meteor::Fadeout() {
    // With no ground within 10 units the effect and marks are left out, but the shell still fades.
    if (const RayHit hit = Physics::Raycast(transform().position(), Vector3::down, kLandingRay, kLandingMask)) {
        EffectsManager::CommonEffect(CommonEffets::Landing, hit.point + Vector3::up * kLandingLift, Vector3::up,
                                     eTEAM_ID::P0);
        if (const Ref<BrokenEffect> marks = hit.collider->GetComponent<BrokenEffect>()) {
            marks->Effect(hit.point, hit.normal);
        }
    }
    // With nothing to fade the shell breaks at once.
    if (!_renderer || !_material) {
        StartRoutine(OnBreak());
        co_return;
    }
    // At 2 a second the fade takes half a second.
    for (float alpha = 1; alpha > 0; alpha -= kFadeSpeed * Time::delta()) {
        co_await NextFrame();
        _material->SetColor(Color{_color.r, _color.g, _color.b, alpha});
    }
    StartRoutine(OnBreak());
}

Routine Meteor::OnBreak() {
    Destroy(object());
    co_return;
}

// ---- the shell that bursts ----

void MeteorPhysics::ListFields(FieldList& fields) {
    Meteor::ListFields(fields);
    fields.Add("_preObjects", _preObjects);
    fields.Add("_afterObjects", _afterObjects);
    fields.Add("_effectTime", _effectTime);
    fields.Add("_breakSpeed", _breakSpeed);
}

Routine MeteorPhysics::OnBreak() {
    for (const Ref<SceneObject>& shown : _preObjects) {
        if (shown) {
            shown->SetActive(false);
        }
    }
    // The pieces are for the eye alone, and leave the game's stream of chance alone.
    RandomStream scatter(NextLookSeed());
    for (const Ref<RigidBody>& piece : _afterObjects) {
        if (piece) {
            // Once detached, the pieces no longer go when the shell is destroyed, so they are
            // destroyed one by one after the wait.
            piece->transform().SetParent(nullptr);
            piece->object().SetActive(true);
            piece->AddForce(scatter.OnUnitSphere() * _breakSpeed, Push::VelocityChange);
        }
    }
    co_await Seconds(_effectTime);
    for (const Ref<RigidBody>& piece : _afterObjects) {
        if (piece) {
            Destroy(piece->object());
        }
    }
    Destroy(object());
}

// ---- the cart ----

void MeteorTrolley::ListFields(FieldList& fields) {
    Meteor::ListFields(fields);
    fields.Add("_cart", _cart);
    fields.Add("_turnForce", _turnForce);
}

void MeteorTrolley::OnStart() {
    Meteor::OnStart();
    // Detaching has to follow the base call, which looks for the carrier among the parents.
    transform().SetParent(nullptr);
}

void MeteorTrolley::OnLateFrame() {
    // Unlike the other shells it lets go only once the creature stands, and then frees its turn as they do.
    if (_body && _body->isOnGround()) {
        Release();
    }
}

void MeteorTrolley::OnContactBegin(const Collision& collision) {
    // The flag allows one Turn however often the cart bounces. Props do not count here, unlike in
    // the release test.
    if (!_done && collision.otherObject && collision.otherObject->layer() == Layer::kStage) {
        _done = true;
        StartRoutine(Turn());
    }
}

Routine MeteorTrolley::Turn() {
    if (!_cart) {
        co_return;
    }
    // The tilt is read again after each physics step, and the torque shrinks with it: full
    // _turnForce when upright, half at 0.5, and none from 0.1 down, where the loop ends.
    for (float upright = _cart->transform().up().y; upright > kUprightLimit; upright = _cart->transform().up().y) {
        _cart->AddTorque(_cart->transform().forward() * (upright * _turnForce), Push::Acceleration);
        co_await NextStep();
    }
}

// ---- the shell that the stage reacts to ----

void GimmickMeteor::OnStart() {
    Meteor::OnStart();
    if (const Ref<MeteorGimmick> gimmick = MeteorGimmick::Instance()) {
        gimmick->AddMeteor(this);
    }
}

void GimmickMeteor::OnDestroy() {
    // Without the base call the collision listener would stay on the carrier.
    Meteor::OnDestroy();
    if (const Ref<MeteorGimmick> gimmick = MeteorGimmick::InstanceIfExist()) {
        // Undoes the AddMeteor of OnStart, so the gimmick is told before the shell is gone.
        gimmick->RemoveMeteor(this);
    }
}

}  // namespace zentrox
