/*
 * Runs fights from a plan and returns a JSON report of each. The constructor boots the game, and
 * Fight then checks the plan, fills the player slots, loads the stage and plays the round frame by
 * frame. While the stage loads, a meter is created and hooked to the spawner, so both the meter
 * and the table of spawned bodies know each fighter by slot. Waiting is done by running frames,
 * with an exception when a goal isn't reached.
 */
#include "arena/arena.h"

#include <ctime>

#include "arena/duel_session.h"
#include "arena/fight_meter.h"
#include "arena/figures.h"
#include "battle/battle_initializer.h"
#include "battle/battle_manager.h"
#include "battle/stage/stage_dictionary.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/creature_dictionary.h"
#include "creatures/spawning/creature_spawner.h"
#include "engine/core/text.h"
#include "engine/render/graphics.h"
#include "engine/render/render_stats.h"
#include "engine/scene/object_builder.h"
#include "framework/match/match_infos.h"
#include "framework/match/player_infos.h"
#include "framework/scenes/scene_manager.h"
#include "framework/startup/initializer.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "gadgets/disposed_gadget.h"
#include "gadgets/gadget.h"

namespace zentrox {
namespace {

// Leaves out types without a catalogue row or an asset name. The check for names already listed
// keeps a name single when several enum values share it.
Json::Array ListGadgets() {
    Json::Array names;
    for (const eGadgetType type : EnumValues<eGadgetType>()) {
        const auto* row = GadgetDictionary::Instance()->GetGadgetInfo(type);
        const auto isListed = [&](const Json& name) { return name.AsString() == EnumName(type); };
        if (row && !row->assetName().empty() && std::ranges::none_of(names, isListed)) {
            names.emplace_back(EnumName(type));
        }
    }
    return names;
}

// Throws before the fight has touched any game state, as CheckPlan runs first.
void RequireListed(const Json& list, const std::string& name) {
    if (std::ranges::none_of(list.AsArray(), [&name](const Json& listed) { return listed.AsString() == name; })) {
        throw std::invalid_argument(Format("\"{0}\" is not in the game; --list names what is", name));
    }
}

// The count is set before the slots are fetched. Teams alternate by slot: 0 and 2 are on P0, 1 and
// 3 on P1.
void FillSlots(const FightPlan& plan) {
    const int count = static_cast<int>(plan.fighters.size());
    PlayerInfos::SetPlayerCount(count, eGameMode::Versus);
    for (int slot = 0; slot < count; ++slot) {
        PlayerInfo& info = *PlayerInfos::GetPlayerInfo(slot, eGameMode::Versus);
        plan.fighters[slot].Fill(info, plan.input());
        info.SetTeamId(slot % 2 == 0 ? eTEAM_ID::P0 : eTEAM_ID::P1);
        info.SetSpawnPos(slot);
    }
}

/// Stages have places for four fighters. Further ones stand behind those, in rows.
void AddSpawnPoints(CreatureSpawner& spawner, size_t fighterCount) {
    constexpr size_t kDuelPoints = 2;
    constexpr size_t kPerRow = 4;
    constexpr float kRowSpacing = 7;  ///< units between two fighters of a team
    auto& points = *spawner.fieldList().Find("_spawnPos")->As<std::vector<Ref<Transform>>>();
    // Each new point copies the one four places before it, 7 units further back. With 6 points and
    // 6 fighters the list grows to 8: point 6 stands behind point 2, and point 7 behind point 3.
    // Further rows line up behind the added ones. The list must hold at least four points to begin
    // with.
    while (points.size() < kDuelPoints + fighterCount) {
        const Transform& ahead = *points[points.size() - kPerRow];
        Transform& point = SceneObject::Create("Spawn point", spawner.transform())->transform();
        point.SetPose(ahead.position() - ahead.forward() * kRowSpacing, ahead.rotation());
        points.emplace_back(point);
    }
}

/// Online, each side has its own fighter in slot 0 and on team 0. Both reports number them as the host does.
int AsHostSeesIt(int slotOrTeam) { return NetworkManager::isOnlineClient() ? 1 - slotOrTeam : slotOrTeam; }

void TakePicture(const std::string& file, Json& report) {
    if (!Graphics::Capture().Save(file)) {
        throw std::runtime_error("cannot write " + file);
    }
    // Each picture overwrites these two figures, so the report keeps those of the last one.
    const RenderStats& stats = RenderStats::current();
    report.Set("draw_calls", stats.drawCalls);
    report.Set("triangles", stats.triangles);
}

// Destroys the gadgets that the markers hold and leaves the markers themselves in place.
void ClearStageGadgets() {
    for (const Ref<DisposedGadget>& marker : Scenes::FindAll<DisposedGadget>()) {
        if (marker->gadgetInstance) {
            Destroy(marker->gadgetInstance->object());
        }
    }
}

}  // namespace

// The first scene is overridden before boot is loaded, and the constructor returns only once the
// initializer is ready, so the catalogues can be read afterwards.
Arena::Arena(LaunchOptions options) : _engine(std::move(options)) {
    Initializer::OverrideFirstScene("");
    Scenes::LoadNow("boot", LoadMode::Single);
    RunUntil(Initializer::isReady, "start");
}

void Arena::RunFrame() {
    _engine.RunFrame();
    if (_session) {
        KeepToRealTime();
    }
}

// Checks the condition before each frame, so one that already holds costs no frame. It gives up
// after 60 seconds' worth of frames or when the application is quitting, and the goal completes
// the message.
void Arena::RunUntil(const std::function<bool()>& condition, std::string_view goal) {
    constexpr int kMostFrames = 60 * Time::kFramesPerSecond;
    for (int frame = 0; !condition(); ++frame) {
        if (frame == kMostFrames || Application::isQuitting()) {
            throw std::runtime_error(Format("the game did not {0}", goal));
        }
        RunFrame();
    }
}

Json Arena::List() {
    Json::Array stages;
    const StageDictionary& catalogue = *StageDictionary::Instance();
    for (int index = 0; index < catalogue.stageCount(); ++index) {
        if (catalogue.IsDrawable(index)) {
            stages.emplace_back(catalogue.GetStageInfo(index).sceneName());
        }
    }
    Json::Array creatures;
    for (const CreatureDictionary::CreatureInfo& kind : CreatureDictionary::Instance()->creatureInfos()) {
        creatures.emplace_back(EnumName(kind.pcType()));
    }
    return Json::Object{{"stages", stages}, {"creatures", creatures}, {"gadgets", ListGadgets()}};
}

// An empty stage name and an empty hand, given as None, pass unchecked.
void Arena::CheckPlan(const FightPlan& plan) {
    const Json known = List();
    if (!plan.stage.empty()) {
        RequireListed(known["stages"], plan.stage);
    }
    for (const FighterChoice& fighter : plan.fighters) {
        RequireListed(known["creatures"], EnumName(fighter.type));
        for (const eGadgetType gadget : fighter.gadgets) {
            if (gadget != eGadgetType::None) {
                RequireListed(known["gadgets"], EnumName(gadget));
            }
        }
    }
}

// The order matters: the slots must be filled before the stage is entered, because EnterStage
// returns only when the fighters have spawned.
Json Arena::Fight(const FightPlan& plan) {
    CheckPlan(plan);
    FillSlots(plan);
    EnterStage(plan);
    return PlayRound(plan);
}

void Arena::EnterStage(const FightPlan& plan) {
    BattleInitializer::battleMode = BattleInitializer::BattleMode::VERSUS;
    MatchInfos::SetMatchTime(0);
    MatchInfos::ClearWinCount();

    // Cleared so that the wait below can't be satisfied by the meter of an earlier fight.
    _meter = nullptr;
    RunUntil(std::not_fn(&SceneManager::IsSceneChanging), "finish changing scene");
    // Subscribed before the load starts, so the stage's arrival isn't missed. The handler refers
    // to the caller's plan and is removed once the round has begun.
    Scenes::onLoaded().Subscribe(this, [this, &plan](const std::string& scene) {
        if (scene == plan.stage) {
            PrepareStage(plan);
        }
    });
    SceneManager::LoadWithFade(plan.stage);
    RunUntil(
        [&] {
            // Waits for every planned fighter to be under watch and for the battle clock to run. A
            // lost opponent ends the wait too, and PlayRound then reports it.
            return _meter && _meter->fighterCount() == std::ssize(plan.fighters) &&
                   (BattleManager::Instance()->timeScaleMode() == eTimeScaleMode::Battle || isAbandoned());
        },
        "begin the round");
    Scenes::onLoaded().UnsubscribeAll(this);
}

// Runs from the scene's loaded event, so the extra spawn points and the onSpawn handler are in
// place before the fighters appear.
void Arena::PrepareStage(const FightPlan& plan) {
    _meter = SceneObject::Create("Fight meter")->AddComponent<FightMeter>();
    CreatureSpawner& spawner = *Scenes::FindAll<CreatureSpawner>(true).at(0);
    AddSpawnPoints(spawner, plan.fighters.size());
    spawner.onSpawn.Subscribe(_meter.get(), [this](Ref<SceneObject> creature) {
        // The spawner ends a creature's name with its slot.
        const std::string& name = creature->name();
        // Takes the digits after the last character that isn't one: "Fighter12" gives 12. A name
        // without digits at its end has no slot, and value() throws.
        const std::optional<int64_t> slot = ParseInt(name.substr(name.find_last_not_of("0123456789") + 1));
        _meter->Watch(AsHostSeesIt(static_cast<int>(slot.value())), creature->GetComponent<CreatureBody>());
        _spawned[AsHostSeesIt(static_cast<int>(slot.value()))] = creature->GetComponent<CreatureBody>();
    });
}

void Arena::ArmWithStageGadgets(const FightPlan& plan) {
    for (int index = 0; index < std::ssize(plan.fighters); ++index) {
        // A slot with no spawned body is passed over, as the hand loop below also tests the body.
        const Ref<CreatureBody> body = _spawned.contains(index) ? _spawned.at(index) : nullptr;
        for (int hand = 0; hand < 2 && body; ++hand) {
            const std::string& name = plan.fighters[index].stageGadgets[hand];
            if (name.empty()) {
                continue;
            }
            ArmController& arms = *body->armController();
            const Ref<SceneObject> made = Instantiate(LoadTemplate("gadgets/" + name + "/held"),
                                                      arms.GetArmBodyPosWorld(hand), body->transform().rotation());
            if (const Ref<Gadget> gadget = made->GetComponent<Gadget>()) {
                arms.Equip(gadget, hand, false);
            }
        }
    }
}

Json Arena::PlayRound(const FightPlan& plan) {
    BattleManager& battle = *BattleManager::Instance();
    // The report starts as a round that ran out of time with no winner. The decision handler or a
    // disconnect replaces that.
    Json report = Json::Object{{"winner", {}}, {"ended_by", "time"}};
    battle.onDecision.Subscribe(this, [&](eTEAM_ID winner) {
        // Any other team leaves the winner null.
        report.Set("winner",
                   winner == eTEAM_ID::P0 || winner == eTEAM_ID::P1 ? Json(AsHostSeesIt(ToInt(winner))) : Json{});
        // Without a recorded loser the round counts as a knock-out.
        report.Set("ended_by", battle.lastLoser() && battle.lastLoser()->isRingOut() ? "ring_out" : "knock_out");
    });

    if (plan.noPickups) {
        ClearStageGadgets();
    }
    ArmWithStageGadgets(plan);

    Json pictures;
    auto shot = plan.shots.begin();
    Log::Info("The fight begins");
    // The meter starts after the hands are filled, so the round's time leaves out the preparation.
    _meter->Begin();
    while (!battle.isFinished() && !isAbandoned() && _meter->seconds() < plan.seconds) {
        // Only the frame itself is measured; taking pictures comes after the cost has been added.
        const double before = ProcessorSeconds();
        RunFrame();
        _meter->AddFrameCost(ProcessorSeconds() - before);
        // Takes every shot that has come due, even several in one frame. It stops at the first
        // that isn't due, so the shots must be in order of time. Those later than the end of the
        // round are not taken.
        for (; shot != plan.shots.end() && shot->first <= _meter->seconds(); ++shot) {
            TakePicture(shot->second, pictures);
        }
    }
    // The handler refers to local variables, so it has to go before this method returns.
    battle.onDecision.UnsubscribeAll(this);
    // A round already decided keeps its own ending even if the other side has left since.
    if (!battle.isFinished() && isAbandoned()) {
        report.Set("ended_by", "disconnect");
    }

    _meter->Report(report);
    // Stays null until the first picture, so a round without shots has no such entry.
    if (!pictures.isNull()) {
        report.Set("last_shot", pictures);
    }
    return report;
}

}  // namespace zentrox
