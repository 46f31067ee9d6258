#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "arena/fighter_choice.h"
#include "battle/team.h"
#include "engine/core/json.h"
#include "engine/core/ref.h"
#include "engine/engine.h"

namespace zentrox {

class FightMeter;
class SceneObject;

struct FightPlan {
    std::string stage;
    /// They alternate between the two teams.
    std::vector<FighterChoice> fighters;
    float seconds = 180;
    bool idle = false;
    bool noPickups = false;  ///< the gadgets that lie on the stage are taken away
    /// Picture files by the second of the fight at which each is taken.
    std::multimap<float, std::string> shots;
};

/// The real game without its menus: it starts up, and then plays rounds between computer fighters.
class Arena {
public:
    explicit Arena(LaunchOptions options);

    /// The names of the stages, creatures and gadgets.
    static Json List();
    /// Plays one round and reports on it. Throws when the plan names something that the game lacks.
    Json Fight(const FightPlan& plan);

private:
    void RunUntil(const std::function<bool()>& condition, std::string_view goal);
    void EnterStage(const FightPlan& plan);
    void PrepareStage(const FightPlan& plan);
    Json PlayRound(const FightPlan& plan);

    Engine _engine;
    Ref<FightMeter> _meter;
};

}  // namespace zentrox
