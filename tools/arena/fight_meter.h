#pragma once

#include <array>
#include <set>

#include "battle/team.h"
#include "creatures/creature_type.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "gadgets/skills/skill_type.h"

namespace zentrox {

class CreatureBody;
class Gadget;

/// Watches one round, step by step, without touching it.
class FightMeter : public Component {
public:
    /// Reports on the fighters in the order of their slots.
    void Watch(int slot, Ref<CreatureBody> creature);
    /// The fight is on: the clocks start.
    void Begin();
    /// Adds the processor time of one frame.
    void AddFrameCost(double seconds) { _frameSeconds += seconds; }

    /// On the unscaled clock, as a player would time it.
    float seconds() const { return Time::unscaledNow() - _beginTime; }
    int fighterCount() const { return static_cast<int>(_fighters.size()); }
    Ref<CreatureBody> creature(int slot) const { return _fighters.at(slot).body; }
    /// Adds what was measured to the arena's report.
    void Report(Json& report) const;

protected:
    void OnStep() override;

private:
    struct Fighter {
        Ref<CreatureBody> body;
        eCreatureType type = eCreatureType::None;
        Vector3 position;
        float damage = 0;
        float lastHurtTime = -kInfinity;
        int hits = 0;  ///< taken
        int downs = 0;
        int knockOuts = 0;  ///< more than one when allies revive it
        int punches = 0;
        int landed = 0;  ///< of its punches
        float guardSeconds = 0;
        float grabSeconds = 0;
        float travelled = 0;
        int shots = 0;                    ///< rounds that its held guns spent
        int reloads = 0;                  ///< that its held guns began
        int invokes = 0;                  ///< special actions of what it held, such as a drill's spin
        std::array<Ref<Gadget>, 2> held;  ///< in each claw, at the last step
        std::array<int, 2> ammo{};
        std::array<bool, 2> reloading{};
        std::array<bool, 2> invoked{};
        int skills = 0;  ///< hyper modes spent on a skill
        bool wasSpent = false;
        eSkills skill = eSkills::None;  ///< the last one used

        // Weapons that are thrown to come back.
        std::array<Ref<Gadget>, 2> thrown;  ///< in each claw, at the last step
        std::set<Ref<Gadget>> inFlight;     ///< thrown by this fighter, not yet lying idle
        int throws = 0;
        int catches = 0;  ///< of its own throws, before they came to rest
        int returns = 0;  ///< caught, or come to rest near the thrower
    };

    void WatchArms(Fighter& fighter);
    static void TimeArms(Fighter& fighter);
    static void CountRounds(Fighter& fighter);
    static void CountSkills(Fighter& fighter);
    static void CountThrows(Fighter& fighter);
    void Hash(const void* bytes, size_t size);

    std::map<int, Fighter> _fighters;
    bool _hasBegun = false;
    float _beginTime = 0;
    PhysicsStats _physicsAtBegin;
    double _frameSeconds = 0;
    std::vector<float> _jointGaps;
    uint64_t _hash = 0xcbf29ce484222325;
};

}  // namespace zentrox
