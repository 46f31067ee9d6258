/*
 * Throws a shield edge-on, sends it back to the claw that threw it, and lets its own team take it
 * once the throw is over. OnPurge notes the thrower and clears the interception count,
 * HandleCollision marks a throw that met a punch or a guard, and OnThrowFinish draws on both to
 * choose the velocity home. For a computer player, its level decides whether the throw module is
 * consulted. The breakable kind also passes its collisions to a break module.
 */
#include "gadgets/kinds/gadget_shield.h"

#include <utility>

#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "framework/math/math.h"
#include "framework/physics/layer_util.h"
#include "input/ai/vosk_ai.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetShield);
REGISTER_COMPONENT(GadgetShieldBreakable);

void GadgetShield::TransfromCache::ListFields(FieldList& fields) {
    fields.Add("_position", _position);
    fields.Add("_rotation", _rotation);
}

void GadgetShield::ListFields(FieldList& fields) {
    Gadget::ListFields(fields);
    fields.Add("_shield", _shield);
    fields.Add("_shieldPositions", _shieldPositions);
    fields.Add("throwModule", throwModule);
    fields.Add("_interceptMax", _interceptMax);
}

void GadgetShield::OnCreate() {
    throwModule.Setup(this);
    Gadget::OnCreate();
}

void GadgetShield::SetRight(int right, bool /*reverse*/) {
    // The exchange stores the new hand and yields the old one, so the plate is posed only on a
    // real change. The hand indexes an array of two, and at() throws for anything but 0 or 1.
    if (std::exchange(_right, right) != right) {
        const TransfromCache& pose = _shieldPositions.at(right);
        _shield->SetLocalPose(pose._position, Quaternion::Euler(pose._rotation));
    }
}

bool GadgetShield::CanEquip(Ref<AttackSensorScissor> claw) const {
    // A shield that was simply dropped passes this test as well, so teammates may take that too.
    const bool isReturning = state() == eSTATE::Purged && !isThrowing();
    return Gadget::CanEquip(claw) || (isReturning && claw && claw->teamId() == teamId());
}

bool GadgetShield::OnPurge(bool throwing) {
    _interceptionCount = 0;
    if (throwing) {
        // Only a throw overwrites the claw; a drop leaves the earlier one in place.
        _prevScissor = parentArm() ? parentArm()->scissor : nullptr;
    }
    if (throwing && _prevScissor) {
        _prevScissor->hitGadget = nullptr;
    }
    return Gadget::OnPurge(throwing);
}

Ref<CreatureBody> GadgetShield::HandleCollision(const Collision& collision, bool stay) {
    const eTEAM_ID team = LayerUtil::GetTeam(collision.otherObject->layer());
    if (!stay && team != eTEAM_ID::UNDEF && team != teamId()) {
        const auto arm = collision.otherObject->GetComponentInParent<PhysicsRotationSyncerArm>();
        if (arm && (arm->PunchingAttack || arm->isGuarding())) {
            // Set rather than added to, so several blocks in one throw count once. A mark made
            // while the shield is held is cleared by OnPurge.
            _interceptionCount = 1;
        }
    }
    return Gadget::HandleCollision(collision, stay);
}

void GadgetShield::ThrowAim() {
    const Vector3 face = _shield->forward();
    // Turns the face square to the throw direction, so that the plate flies edge-on. At an angle
    // of 70 it turns 20 further away, at 110 it turns 20 back, and at 90 not at all.
    SteerFlight(Quaternion::AngleAxis(90 - Angle(throwDirection(), face), Cross(throwDirection(), face)));
}

void GadgetShield::OnThrowFinish() {
    constexpr float kReturnDrag = 0.5f;
    if (!_prevScissor || !_purgedRigidBody) {
        return;
    }

    const Vector3 flight = _purgedRigidBody->velocity();
    Vector3 direction = (_prevScissor->myArm()->lastBody()->position() - transform().position()).normalized();
    float speed = minimumThrowVelocity();
    if (_interceptionCount > 0) {
        // One interception out of 3 gives 1/3: the direction swings only two thirds of the way
        // from flight to home. With a least speed of 20 and a flight at 32, the speed becomes 24.
        // An undisturbed throw heads straight home at the least speed.
        const float deflection = Clamp01(static_cast<float>(_interceptionCount) / static_cast<float>(_interceptMax));
        direction = Math::VectorSlerp(flight.normalized(), direction, 1 - deflection);
        speed = Lerp(speed, flight.magnitude(), deflection);
    }
    _purgedRigidBody->SetVelocity(direction * speed);
    _purgedRigidBody->SetDrag(kReturnDrag);
}

float GadgetShield::Range() const {
    float range = Gadget::Range();
    // _ai is first set in ModifyAiPurge; until then the shield reports its plain reach.
    if (_ai && _ai->aiLevel() >= throwAiLevel) {
        throwModule.GetRange(range);
    }
    return range;
}

bool GadgetShield::ModifyAiPurge(bool& throwing, Ref<VoskAi> ai) {
    _ai = ai;
    // Beyond its own reach, not the reach that the module stretches to lure the arm into striking from afar: that one
    // is half as long again as the way to an enemy in sight, which would then never stand far enough off.
    if (ai->aiLevel() >= throwAiLevel &&
        throwModule.ModifyAiPurge(throwing, ai, ai->transform().forward(), Gadget::Range())) {
        return true;
    }
    const bool isDown = parentArm() && parentArm()->crearureBody()->isLoserCounting();
    // At level 5 exactly, both ways to throw are open, and the module is asked first.
    if (purgeOnDown() && isDown && ai->aiLevel() <= throwAiLevel) {
        throwing = true;
        return true;
    }
    return false;
}

void GadgetShieldBreakable::ListFields(FieldList& fields) {
    GadgetShield::ListFields(fields);
    fields.Add("_breakModule", _breakModule);
}

void GadgetShieldBreakable::OnCreate() {
    GadgetShield::OnCreate();
    _breakModule.Setup(this);
    _breakModule.SetBreakPosition(_shield);
}

Ref<CreatureBody> GadgetShieldBreakable::HandleCollision(const Collision& collision, bool stay) {
    // The module also receives lasting contacts, and isn't told which they are.
    _breakModule.OnCollision(collision);
    return GadgetShield::HandleCollision(collision, stay);
}

}  // namespace zentrox
