/*
 * Gathers the figures of a fight from two sources: event handlers that Watch hangs on a creature,
 * and polling that OnStep does at every step. The pollers compare the present state with what the
 * Fighter kept from the step before, so they count changes, not states. Watch enters the fighters,
 * Begin sets the zero point for the clock and the physics totals, and Report turns the sums into
 * JSON without changing them.
 */
#include "arena/fight_meter.h"

#include <sys/resource.h>

#include "arena/figures.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/body/creature_body.h"
#include "creatures/body/hyper_mode.h"
#include "creatures/tuning/parameter_holder.h"
#include "engine/physics/rigid_body.h"
#include "gadgets/gadget.h"

namespace zentrox {
namespace {

/// Damage that follows other damage more closely than this, as a claw's crushing does, is the same hit.
constexpr float kSecondsBetweenHits = 0.1f;

// Linux gives ru_maxrss in kilobytes, and as the peak since the process began, so it never falls
// from round to round.
long PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

}  // namespace

void FightMeter::Watch(int slot, Ref<CreatureBody> creature) {
    // The handlers below keep a reference to this entry. A std::map leaves its entries in place
    // when other slots are added; the growth of a vector would leave the references dangling.
    Fighter& fighter = _fighters[slot];
    fighter = {creature, creature->creatureType(), creature->transform().position()};
    creature->onDown.Subscribe(this, [&fighter] { ++fighter.downs; });
    creature->aliveStateChanged().Subscribe(this, [&fighter](CreatureBody::eAliveState state) {
        fighter.knockOuts += state == CreatureBody::eAliveState::DEAD ? 1 : 0;
    });
    creature->onDamage.Subscribe(this, [&fighter](float, float, Ref<Transform>, const Collision*) {
        // The exchange stores the time of every damage, counted or not, so the gap runs from the
        // last damage and not from the last hit. Damage at 1.00, 1.08 and 1.16 seconds is one hit.
        // The initial minus infinity makes the first damage count.
        if (Time::now() - std::exchange(fighter.lastHurtTime, Time::now()) > kSecondsBetweenHits) {
            ++fighter.hits;
        }
    });
    WatchArms(fighter);
}

void FightMeter::WatchArms(Fighter& fighter) {
    using ArmState = PhysicsRotationSyncerArm::eState;
    for (int index = 0; index < ArmController::kArmCount; ++index) {
        PhysicsRotationSyncerArm& arm = *fighter.body->armController()->GetArmPhysics(index);
        arm.StateSubscribe(
            {this, [&fighter](ArmState state) { fighter.punches += state == ArmState::Punching ? 1 : 0; }});
        arm.actionOnPunchAttack.Subscribe(this, [&fighter](Ref<CreatureBody>, const Collision&, const ContactPoint&,
                                                           Ref<Gadget>) { ++fighter.landed; });
    }
}

void FightMeter::TimeArms(Fighter& fighter) {
    const ArmController& arms = *fighter.body->armController();
    // Both arms together add at most one step, so two guarding arms do not run the clock twice.
    if (arms.IsAnyArmGuarding()) {
        fighter.guardSeconds += Time::kStepSeconds;
    }
    if (arms.GetAttackSensorScissor(0)->catching() || arms.GetAttackSensorScissor(1)->catching()) {
        fighter.grabSeconds += Time::kStepSeconds;
    }
}

void FightMeter::CountRounds(Fighter& fighter) {
    const ArmController& arms = *fighter.body->armController();
    for (int index = 0; index < ArmController::kArmCount; ++index) {
        const Ref<Gadget> gadget = arms.GetGadget(index);
        const int ammo = gadget ? gadget->ammmoCount() : 0;
        const bool reloading = gadget && gadget->isReloading();
        const bool invoked = gadget && gadget->isInvoked();
        // Differences count only while the same gadget stays in the claw, so swapping a gun with
        // 30 rounds for one with 10 spends nothing. An empty claw leaves `held` alone but sets the
        // ammo to 0, so taking the same gun up again adds no shots.
        if (gadget && std::exchange(fighter.held[index], gadget) == gadget) {
            // From 12 rounds to 9 adds 3; a reload from 0 to 12 gives -12, which becomes 0.
            fighter.shots += std::max(0, fighter.ammo[index] - ammo);
            fighter.reloads += reloading && !fighter.reloading[index] ? 1 : 0;
            fighter.invokes += invoked && !fighter.invoked[index] ? 1 : 0;
        }
        fighter.ammo[index] = ammo;
        fighter.reloading[index] = reloading;
        fighter.invoked[index] = invoked;
    }
}

void FightMeter::CountSkills(Fighter& fighter) {
    const Ref<HyperMode> hyper = fighter.body->hyperMode();
    const bool isSpent = hyper && hyper->consumed();
    // Counts the step at which the hyper mode turns consumed, not those it stays so. The store
    // after this block clears the flag again, so that a later use counts too.
    if (isSpent && !std::exchange(fighter.wasSpent, isSpent)) {
        ++fighter.skills;
        fighter.skill = fighter.body->currentSkill();
    }
    fighter.wasSpent = isSpent;
}

void FightMeter::CountThrows(Fighter& fighter) {
    constexpr float kNearThrower = 8;  // a weapon that comes to rest this close has come back
    const Vector3 thrower = fighter.body->mainRigidbody()->position();
    // Settles the flights that ended away from the claws. A weapon in any state but Idle stays in
    // the set; an empty reference leaves it without counting as a return.
    std::erase_if(fighter.inFlight, [&](const Ref<Gadget>& gadget) {
        if (gadget && gadget->state() != Gadget::eSTATE::Idle) {
            return false;
        }
        fighter.returns += gadget && Distance(gadget->position(), thrower) < kNearThrower ? 1 : 0;
        return true;
    });
    const ArmController& arms = *fighter.body->armController();
    for (int index = 0; index < ArmController::kArmCount; ++index) {
        const Ref<Gadget> now = arms.GetGadget(index);
        const Ref<Gadget> before = std::exchange(fighter.thrown[index], now);
        if (now == before) {
            continue;
        }
        // A weapon that left the claw counts only if it is throwing, and the insert keeps one
        // already in flight from counting twice.
        if (before && before->isThrowing() && fighter.inFlight.insert(before).second) {
            ++fighter.throws;
        }
        // Erasing the weapon here keeps the landing check above from counting a second return for
        // the same flight.
        if (now && fighter.inFlight.erase(now) > 0) {
            ++fighter.catches;
            ++fighter.returns;
        }
    }
}

// The flag gates OnStep alone; the event handlers count from the moment Watch subscribes them.
void FightMeter::Begin() {
    _hasBegun = true;
    _beginTime = Time::unscaledNow();
    _physicsAtBegin = Physics::stats();
}

void FightMeter::OnStep() {
    if (!_hasBegun) {
        return;
    }
    _jointGaps.push_back(Physics::stats().worstJointGap);
    for (auto& [slot, fighter] : _fighters) {
        if (!fighter.body) {
            continue;
        }
        const Vector3 position = fighter.body->mainRigidbody()->position();
        // Only the horizontal part counts: a move of (3, 5, 4) adds 5, a jump straight up nothing.
        const Vector3 move = position - std::exchange(fighter.position, position);
        fighter.travelled += std::hypot(move.x, move.z);
        fighter.damage = fighter.body->damageCount();
        TimeArms(fighter);
        CountRounds(fighter);
        CountSkills(fighter);
        CountThrows(fighter);

        // The hash depends on the order of its bytes: slots ascending, damage first, then the
        // parts as listed. Another order would change state_hash for the same fight.
        Hash(&fighter.damage, sizeof fighter.damage);
        for (const Ref<RigidBody>& part : fighter.body->paramH()->allRigidbodies()) {
            const Vector3 place = part->position();
            Hash(&place, sizeof place);
        }
    }
}

void FightMeter::Hash(const void* bytes, size_t size) {
    constexpr uint64_t kPrime = 0x100000001b3;
    for (const unsigned char byte : std::span(static_cast<const unsigned char*>(bytes), size)) {
        _hash = (_hash ^ byte) * kPrime;
    }
}

void FightMeter::Report(Json& report) const {
    Json::Array fighters;
    for (const auto& [slot, fighter] : _fighters) {
        fighters.emplace_back(Json::Object{{"type", EnumName(fighter.type)},
                                           {"damage", Rounded(fighter.damage, 0.1)},
                                           {"hits", fighter.hits},
                                           {"downs", fighter.downs},
                                           {"knock_outs", fighter.knockOuts},
                                           {"out", fighter.body && fighter.body->isDead()},
                                           {"punches", fighter.punches},
                                           {"landed", fighter.landed},
                                           {"guard_seconds", Rounded(fighter.guardSeconds, 0.1)},
                                           {"grab_seconds", Rounded(fighter.grabSeconds, 0.1)},
                                           {"travelled", Rounded(fighter.travelled, 0.1)},
                                           {"shots", fighter.shots},
                                           {"reloads", fighter.reloads},
                                           {"invokes", fighter.invokes},
                                           {"skills", fighter.skills},
                                           {"skill", EnumName(fighter.skill)},
                                           {"throws", fighter.throws},
                                           {"catches", fighter.catches},
                                           {"returns", fighter.returns}});
    }
    const PhysicsStats& physics = Physics::stats();
    // The physics totals include what came before Begin, so its snapshot is taken off. The max
    // avoids dividing by zero when no step has passed. With it, 0.6 seconds over 300 steps are 2
    // milliseconds each.
    const auto steps = static_cast<double>(std::max<int64_t>(1, physics.steps - _physicsAtBegin.steps));
    const auto perStep = [steps](double seconds) { return Rounded(seconds * 1000 / steps, 0.001); };

    report.Set("seconds", Rounded(seconds(), 0.1));
    report.Set("errors", Log::errorCount());
    report.Set("non_finite", physics.nonFinite);
    report.Set("joint_gap_p99", Rounded(Percentile(_jointGaps, 0.99f), 0.001));
    report.Set("joint_gap_max", Rounded(_jointGaps.empty() ? 0.0f : std::ranges::max(_jointGaps), 0.001));
    report.Set("fighters", fighters);
    report.Set("step_ms", Json::Object{{"total", perStep(_frameSeconds)},
                                       {"physics", perStep(physics.bulletSeconds - _physicsAtBegin.bulletSeconds)}});
    report.Set("peak_mb", PeakMegabytes());
    report.Set("state_hash", Format("{0:x8}{1:x8}", static_cast<uint32_t>(_hash >> 32), static_cast<uint32_t>(_hash)));
}

}  // namespace zentrox
