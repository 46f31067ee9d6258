#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "arena/fighter_choice.h"
#include "battle/campaign/stage_type.h"
#include "battle/team.h"
#include "engine/core/json.h"
#include "engine/core/ref.h"
#include "engine/engine.h"
#include "online/transport/lossy_link.h"

namespace zentrox {

class CreatureBody;
class DuelSession;
class FightMeter;
class SceneObject;

struct FightPlan {
    /// A player who touches nothing gives no input.
    eInputType input() const { return idle ? eInputType::Local : eInputType::Cpu; }

    std::string stage;
    /// They alternate between the two teams.
    std::vector<FighterChoice> fighters;
    float seconds = 180;
    bool idle = false;
    bool noPickups = false;  ///< the gadgets that lie on the stage are taken away
    /// Picture files by the second of the fight at which each is taken.
    std::multimap<float, std::string> shots;
};

/// One campaign level, played by the computer in the player's place with what the player would have by then.
struct LevelPlan {
    eStages stage = eStages::Ring;
    int level = 0;  ///< the level count for the stage's endless level
    int difficulty = 0;
    int playerLevel = 5;
    float seconds = 300;    ///< a level that takes longer is not a fair fight
    int endlessWaves = 20;  ///< how far the endless level is run, with the party kept standing
    float endlessSeconds = 3600;
    bool airStrike = false;  ///< as on a retry for which the player took the air strike
    /// Picture files by the second of the level at which each is taken.
    std::multimap<float, std::string> shots;
};

/// The way to the other process of an online duel, on this same machine.
struct LinkPlan {
    bool hosts = false;
    int port = 0;  ///< through a relay, the number of the room that both sides name
    LinkConditions conditions;
    std::string relay;   ///< HOST:PORT of a room relay; empty for a socket on loopback
    std::string server;  ///< the account service whose sessions the relay trusts
};

/// The real game without its menus: it starts up, and then plays rounds between computer fighters.
class Arena {
public:
    explicit Arena(LaunchOptions options);

    /// The names of the stages, creatures and gadgets.
    static Json List();
    /// Plays one round and reports on it. Throws when the plan names something that the game lacks.
    Json Fight(const FightPlan& plan);
    /// Plays one round against another process, in real time. The host's fighter and team are the first.
    Json FightOnline(FightPlan plan, const LinkPlan& linkPlan);
    /// Plays a campaign level to its end, or for the plan's seconds. A level whose stage is missing is only listed.
    Json PlayLevel(const LevelPlan& plan);

private:
    static void CheckPlan(const FightPlan& plan);
    void RunFrame();
    void RunUntil(const std::function<bool()>& condition, std::string_view goal);
    void EnterStage(const FightPlan& plan);
    void PrepareStage(const FightPlan& plan);
    Json PlayRound(const FightPlan& plan);
    /// Puts what only a stage offers into the hands that the plan gives it to.
    void ArmWithStageGadgets(const FightPlan& plan);

    void Connect(const LinkPlan& plan);
    void ConnectThroughRelay(const LinkPlan& plan);
    /// Puts the host's stage and both sides' fighters into the plan.
    void Agree(FightPlan& plan);
    /// The opponent has left.
    bool isAbandoned() const;
    void KeepToRealTime();

    Engine _engine;
    Ref<FightMeter> _meter;
    std::map<int, Ref<CreatureBody>> _spawned;  ///< by the fighter's place in the plan
    Ref<DuelSession> _session;                  ///< empty offline
    double _frameEnd = 0;                       ///< on the real clock
    double _secondsBehind = 0;  ///< the real time that frames took beyond what the game could catch up on
};

}  // namespace zentrox
