/*
 * Defines the arena and the shrinking zone inside it. Each physics step compares the creatures
 * with the zone, whose size follows the match clock, and hurts and flags those outside. The flag
 * steers the computer player back inwards and is read by the zone's alarm. CenterOfStage treats
 * the arena as round, while AreaOfStage replaces its edge tests with an area shape and keeps the
 * zone.
 */
#include "battle/stage/center_of_stage.h"

#include "battle/battle_initializer.h"
#include "battle/battle_manager.h"
#include "creatures/body/creature_body.h"
#include "creatures/body/hyper_mode.h"
#include "engine/physics/rigid_body.h"
#include "framework/match/match_infos.h"
#include "framework/math/vector_extensions.h"
#include "framework/settings/configure.h"
#include "input/ai/vosk_ai.h"
#include "input/input_base.h"
#include "online/regulation.h"
#include "screens/battle/ui_time_count.h"

namespace zentrox {
namespace {

using BodyFlags = CreatureBody::BodyFlags;

constexpr float kZoneDamagePerSecond = 5;
/// The computer keeps this many body radii from the edge of a round arena.
constexpr float kEdgeMarginInRadii = 5;

const CreatureBody& BodyOf(const VoskAi& ai) { return *ai.GetComponent<CreatureBody>(); }

// With no computer player there is no margin to keep.
float RadiusOf(Ref<VoskAi> ai) { return ai ? BodyOf(*ai).bodyRadius() : 0; }

bool IsMoving(const CreatureBody& creature) {
    // Counts the wish to move as well as actual moves; a creature without input wishes for
    // nothing.
    const Vector3 wanted = creature.Input() ? creature.cachedRot() * creature.Input()->forceRatio() : Vector3::zero;
    return XZVector(wanted) != Vector3::zero || creature.AnyMove();
}

}  // namespace

REGISTER_COMPONENT(CenterOfStage);
REGISTER_COMPONENT(AreaOfStage);

void CenterOfStage::ListFields(FieldList& fields) {
    fields.Add("_radius", _radius);
    fields.Add("_zoneRadius", _zoneRadius);
    fields.Add("_zoneMinRadius", _zoneMinRadius);
    fields.Add("_heightDamage", _heightDamage);
    fields.Add("_heightMin", _heightMin);
}

bool CenterOfStage::zoneExists() {
    return isExists() && InstanceIfExist()->_zoneRadius > 0 &&
           BattleInitializer::battleMode == BattleInitializer::BattleMode::VERSUS && MatchInfos::matchTime() > 0 &&
           Configure::versusZone();
}

float CenterOfStage::zoneCurrentRad() const {
    if (!UITimeCount::isExists()) {
        return 0;
    }
    const float remaining = UITimeCount::Instance()->timeUpdateTime();
    const float lifetime = static_cast<float>(MatchInfos::matchTime()) - zoneBeginSec;
    if (lifetime <= 0 || remaining > lifetime) {
        // Stands for a zone that has not begun to close, and OnStep tests for exactly this value.
        return kMaxFloat;
    }
    // Squaring makes the zone close fast at first and slowly near the end. With a lifetime of 120
    // seconds and radii of 50 and 10, 60 seconds left give 10 + 0.25 * 40 = 20; at 0 the radius is
    // 10.
    return Lerp(_zoneMinRadius, _zoneRadius, Square(remaining / lifetime));
}

float CenterOfStage::zoneHeight() const {
    // The ceiling sinks with the radius, at half its size, but stops at `_heightMin`.
    return _heightDamage == HeightDamage::None ? kMaxFloat : std::max(_heightMin, zoneCurrentRad() / 2);
}

void CenterOfStage::OnStep() {
    if (!BattleManager::isExists() || !UITimeCount::isExists() || !zoneExists() || zoneCurrentRad() == kMaxFloat) {
        return;
    }
    for (const Ref<CreatureBody>& creature : BattleManager::Instance()->allMembers()) {
        if (!creature->isDead() && creature->isLocal() && IsOutsideZone(*creature)) {
            HurtOutsider(*creature);
            creature->SetFlag(BodyFlags::AreaOver);
        } else {
            // Also reached by dead creatures and by those not local to this machine, not just by
            // those inside.
            creature->ClearFlag(BodyFlags::AreaOver);
        }
    }
}

bool CenterOfStage::IsOutsideZone(const CreatureBody& creature) const {
    const Vector3 offset = creature.centerPos() - centerOfStage();
    // The distance is measured on the ground plane. Height counts upwards only, so being below the
    // centre does not put a creature outside.
    return XZVector(offset).magnitude() > zoneRange() || offset.y > zoneHeight();
}

/// Running further out tires a creature up to twice as fast; heading straight back in does not tire it.
void CenterOfStage::HurtOutsider(CreatureBody& creature) const {
    constexpr float kTiringPerSpeed = 0.3f;
    const bool isMoving = IsMoving(creature);
    const Vector3 outward = XZVector(creature.centerPos() - centerOfStage()).normalized();
    const Vector3 velocity = creature.mainRigidbody()->velocity();
    const float outwardSpeed = Dot(velocity, outward);
    // Going outwards, speed matters: 2 units a second give 0.6. Coming back, only the direction
    // does: straight in gives -1 at any speed.
    const float flight = outwardSpeed < 0 ? Dot(velocity.normalized(), outward) : kTiringPerSpeed * outwardSpeed;
    // Adding 1 turns the range -1 to 1 into 0 to 2: straight back costs nothing, sideways 1, and
    // fast flight 2. A damage ratio above 1 multiplies this, and standing still costs nothing.
    const float tiring = isMoving ? std::max(1.0f, creature.damageRatio()) * (Clamp(flight, -1, 1) + 1) : 0;

    // The share of one step, so the loss per second does not depend on the step length.
    const float damage = kZoneDamagePerSecond * Time::kStepSeconds;
    creature.AddDamage(damage, isMoving, nullptr, nullptr, tiring / 2);
    if (Regulation::areaNoHyper() && creature.hasHyper()) {
        creature.hyperMode()->AddPrevUsed(damage);
    }
}

bool CenterOfStage::OnStage(Vector3 position, Ref<VoskAi> ai, float /*marginRatio*/) const {
    // For an arena radius of 30 and a body radius of 1, the limit is 30 - 5 = 25. The distance
    // includes height, unlike the test in ModAiDirection.
    return Distance(position, centerOfStage()) < _radius - kEdgeMarginInRadii * RadiusOf(ai);
}

bool CenterOfStage::ModAiDirection(Vector3& direction, Ref<VoskAi> ai) const {
    const CreatureBody& creature = BodyOf(*ai);
    const Vector3 inward = XZVector(centerOfStage() - creature.centerPos());
    const bool isSafe = inward.sqrMagnitude() <= Square(_radius - kEdgeMarginInRadii * creature.bodyRadius());
    // The zone may be smaller than the arena, so a flagged creature is sent inwards even when it
    // is far from the arena's edge. On false, `direction` is left as it was.
    if (isSafe && !creature.HasBodyFlag(BodyFlags::AreaOver)) {
        return false;
    }
    direction = majorVector(creature.transform().DirectionToLocal(inward)).normalized();
    return true;
}

void AreaOfStage::ListFields(FieldList& fields) {
    // The zone's fields belong to the base and would be lost from the list without this call.
    CenterOfStage::ListFields(fields);
    fields.Add("_area", _area);
    fields.Add("_centerOfs", _centerOfs);
    fields.Add("_AiMarginMultiply", _AiMarginMultiply);
}

bool AreaOfStage::OnStage(Vector3 position, Ref<VoskAi> ai, float marginRatio) const {
    // Turned into the stage's own axes, so the area rotates with the object.
    const Vector3 local = transform().DirectionToLocal(position - transform().position());
    return _area.ContainNomarginY(local, RadiusOf(ai) * _AiMarginMultiply * marginRatio);
}

bool AreaOfStage::ProjectToAreaMargin(Vector3& correction, Vector3 position, float margin) const {
    // Cleared first, so an old value of the caller's cannot leak into the result.
    correction = Vector3::zero;
    return _area.ProjectVector(correction, position, transform(), margin, true);
}

bool AreaOfStage::ModAiDirection(Vector3& direction, Ref<VoskAi> ai) const {
    const CreatureBody& creature = BodyOf(*ai);
    // The edge of the area comes first. The zone is considered only when no correction is needed
    // there, and then the base heads for the centre, as the set flag rules out its early return.
    if (Vector3 back; ProjectToAreaMargin(back, creature.centerPos(), creature.bodyRadius() * _AiMarginMultiply)) {
        direction = XZVector(creature.transform().DirectionToLocal(back)).normalized();
        return true;
    }
    return creature.HasBodyFlag(BodyFlags::AreaOver) && CenterOfStage::ModAiDirection(direction, ai);
}

}  // namespace zentrox
