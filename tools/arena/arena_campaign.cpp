#include <algorithm>

#include "arena/arena.h"
#include "arena/fight_meter.h"
#include "arena/figures.h"
#include "battle/battle_manager.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/campaign/ending.h"
#include "battle/levels/level_dictionary.h"
#include "creatures/body/creature_body.h"
#include "creatures/creature_dictionary.h"
#include "creatures/spawning/creature_spawner_level.h"
#include "engine/assets/bundles.h"
#include "engine/core/time.h"
#include "engine/render/graphics.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/scene_manager.h"
#include "framework/scenes/tips_page.h"
#include "framework/settings/vosk_game_system.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "menus/upgrade/ui_enforce.h"
#include "screens/results/ui_result.h"

namespace zentrox {
namespace {

/// What the player has by the time a level comes: the levels before it in the stages' order are taken to be won, and
/// what they paid is spent as a player would, on a creature, on weapons and on growth.
struct Progress {
    std::vector<eCreatureType> creatures{eCreatureType::Zwi};
    std::vector<eGadgetType> gadgets;
    eUnlockFeatures features{};
    int souls = 0;
};

/// Gadgets that the computer fights well with, from the best down.
constexpr std::array kWeaponPreference{
    eGadgetType::Craymore, eGadgetType::Nodachi, eGadgetType::Hammer,  eGadgetType::Katana, eGadgetType::Helberd,
    eGadgetType::Mace,     eGadgetType::Sword,   eGadgetType::Dao,     eGadgetType::Shotel, eGadgetType::Rapier,
    eGadgetType::HandAxe,  eGadgetType::Bat,     eGadgetType::Crawbar, eGadgetType::Knife,
};

constexpr const char* kHomeScene = "selector_home";

/// How long the close of the campaign may play before the run gives up on its leaving the scene.
constexpr float kLongestClose = 60;

/// How long an enemy of the endless level may stand before the run knocks it out.
constexpr float kEndlessEnemySeconds = 40;

/// How a player shares out the souls: half for the leader, a fifth for its weapons, the rest for its growth.
constexpr float kCreatureShare = 0.5f;
constexpr float kWeaponShare = 0.2f;

int PriceOf(eCreatureType kind) {
    const auto* row = CreatureDictionary::Instance()->GetCreatureInfo(kind);
    return row ? row->Price() : 0;
}

int PriceOf(eGadgetType gadget) {
    const auto* row = GadgetDictionary::Instance()->GetGadgetInfo(gadget);
    return row && row->gadgetType() == gadget ? row->Price() : 0;
}

bool IsInCatalogue(eGadgetType gadget) {
    const auto* row = GadgetDictionary::Instance()->GetGadgetInfo(gadget);
    return row && row->gadgetType() == gadget && !row->assetName().empty();
}

Progress ProgressBefore(eStages stage, int level) {
    const LevelDictionary& catalogue = *LevelDictionary::Instance();
    Progress progress;
    for (int id = 0; id <= ToInt(stage); ++id) {
        const LevelDictionary::Stage& each = *catalogue.GetStage(static_cast<eStages>(id));
        const int last = id == ToInt(stage) ? level : each.levelCount();
        for (int index = 0; index < last; ++index) {
            const LevelSpawnData* data = each.GetLevelSpawnData(index, 0);
            progress.features |= data->unlockFeatures();
            for (const LevelSpawnData::SpawnData& enemy : data->spawnData) {
                progress.souls += CreatureSpawnerLevel::EnemySouls(enemy, 0);
                if (std::ranges::find(progress.creatures, enemy.creature()) == progress.creatures.end()) {
                    progress.creatures.push_back(enemy.creature());
                }
                for (const eGadgetType gadget : enemy.gadgets()) {
                    if (IsInCatalogue(gadget) &&
                        std::ranges::find(progress.gadgets, gadget) == progress.gadgets.end()) {
                        progress.gadgets.push_back(gadget);
                    }
                }
            }
        }
    }
    return progress;
}

/// The dearest creature won that the budget buys; the first creature when none is.
eCreatureType BuyLeader(const Progress& progress, int budget, int& spent) {
    eCreatureType best = eCreatureType::Zwi;
    for (const eCreatureType kind : progress.creatures) {
        if (PriceOf(kind) <= budget && PriceOf(kind) > PriceOf(best)) {
            best = kind;
        }
    }
    spent = best == eCreatureType::Zwi ? 0 : PriceOf(best);
    return best;
}

/// The best weapons won that the budget buys, at most two, and a shield when one is won and affordable.
std::vector<eGadgetType> BuyWeapons(const Progress& progress, int budget, int& spent) {
    std::vector<eGadgetType> bought;
    spent = 0;
    const auto won = [&](eGadgetType gadget) {
        return std::ranges::find(progress.gadgets, gadget) != progress.gadgets.end();
    };
    for (const eGadgetType gadget : kWeaponPreference) {
        if (bought.size() < 2 && won(gadget) && spent + PriceOf(gadget) <= budget) {
            bought.push_back(gadget);
            spent += PriceOf(gadget);
        }
    }
    if (won(eGadgetType::Shield) && spent + PriceOf(eGadgetType::Shield) <= budget && !bought.empty()) {
        bought.resize(1);
        bought.push_back(eGadgetType::Shield);
    }
    return bought;
}

/// Raises the five growth values in turn for as long as the souls last, at the upgrade screen's prices.
void Grow(UnitParamForSave& unit, int souls) {
    for (int param = 0;; param = (param + 1) % ToInt(PERSONALPARAM::NUM)) {
        const int cost = UIEnforce::GetConsumeSouls(unit.GetLevel());
        if (cost > souls) {
            return;
        }
        souls -= cost;
        unit.SetValue(static_cast<PERSONALPARAM>(param), unit.GetValue(static_cast<PERSONALPARAM>(param)) + 1);
    }
}

/// Fills the working save as the player would have it: the leader grown and armed, and further places of the party
/// filled with starting creatures.
void PrepareSave(const Progress& progress) {
    SaveDataManager& save = *SaveDataManager::Instance();
    save.SetDefault();
    Savedata& data = save.currentSavedata();
    data.SetFeatureUnlocked(progress.features);

    int creatureCost = 0;
    int weaponCost = 0;
    const eCreatureType leader =
        BuyLeader(progress, static_cast<int>(static_cast<float>(progress.souls) * kCreatureShare), creatureCost);
    const std::vector<eGadgetType> weapons =
        BuyWeapons(progress, static_cast<int>(static_cast<float>(progress.souls) * kWeaponShare), weaponCost);
    int members = 1;
    if (HasFlag(progress.features, eUnlockFeatures::TwoParty)) {
        members = HasFlag(progress.features, eUnlockFeatures::ThreeParty) ? 3 : 2;
    }
    for (int member = 0; member < members; ++member) {
        UnitParamForSave& unit = member == 0 ? *data.GetUnit(1) : data.AddNewUnit(eCreatureType::Zwi);
        if (member == 0) {
            unit._creature = leader;
            Grow(unit, progress.souls - creatureCost - weaponCost);
            for (size_t hand = 0; hand < weapons.size(); ++hand) {
                // The best weapon in the right claw.
                unit.Equipment(&data.AddNewGadget(weapons[hand]), hand == 0 ? 1 : 0);
            }
        }
        save.SetCampaignSelectedUnit(member, unit._id);
    }
}

/// The computer plays every place of the party, at the given level and with the versus opponent's knowledge.
void SeatComputer(int level) {
    const std::vector<AssetRef<UnitParamObj>>& opponents = LevelDictionary::Instance()->versusParams();
    const AI_FLAGS knowledge = opponents.size() > 1 ? opponents[1]->aiFlags() : AI_FLAGS{};
    CreatureSpawnerLevel::onPlayerSlot = [level, knowledge](PlayerInfo& slot) {
        slot.SetInputType(eInputType::Cpu);
        UnitParam growth = slot.unitParam() ? *slot.unitParam() : UnitParam{};
        growth.aiLevel = level;
        slot.SetUnitParam(growth);
        slot._aiFlags = knowledge;
    };
}

}  // namespace

Json Arena::PlayLevel(const LevelPlan& plan) {
    const LevelDictionary& catalogue = *LevelDictionary::Instance();
    const LevelDictionary::Stage* stage = catalogue.GetStage(plan.stage);
    if (!stage || plan.level < 0 || plan.level > stage->levelCount()) {
        throw std::invalid_argument(Format("the campaign has no level {0} in stage {1}", plan.level, plan.stage));
    }
    CampaignManager::SetDifficulty(plan.difficulty);
    const LevelSpawnData* data = stage->GetLevelSpawnData(plan.level, plan.difficulty);
    const bool endless = data && data->IsInfinit();
    Json report = Json::Object{{"stage", EnumName(plan.stage)},
                               {"level", endless ? Json("endless") : Json(plan.level + 1)},
                               {"difficulty", plan.difficulty},
                               {"scene", data ? data->sceneName() : std::string()}};
    if (!data || !Bundles::Contains(data->sceneName())) {
        report.Set("playable", false);
        return report;
    }
    report.Set("playable", true);

    const int errorsBefore = Log::errorCount();
    PrepareSave(ProgressBefore(plan.stage, std::min(plan.level, stage->levelCount())));
    SeatComputer(plan.playerLevel);
    UIResult::helperEnable = plan.airStrike ? UIResult::Air : UIResult::None;
    UIResult::helperIndex = plan.airStrike ? 1 : 0;

    _meter = nullptr;
    RunUntil(std::not_fn(&SceneManager::IsSceneChanging), "finish changing scene");
    int watched = 0;
    Scenes::onLoaded().Subscribe(this, [this, &data, &watched](const std::string& scene) {
        if (scene != data->sceneName() || _meter) {
            return;
        }
        _meter = SceneObject::Create("Fight meter")->AddComponent<FightMeter>();
        for (const Ref<CreatureSpawner>& spawner : Scenes::FindAll<CreatureSpawner>(true)) {
            spawner->onSpawn.Subscribe(_meter.get(), [this, &watched](Ref<SceneObject> creature) {
                _meter->Watch(watched++, creature->GetComponent<CreatureBody>());
            });
        }
    });
    LevelDictionary::Instance()->LoadLevel(plan.stage, plan.level, SceneManager::kNoTips);
    RunUntil(
        [this] {
            return _meter && BattleManager::isExists() && _meter->fighterCount() > 0 &&
                   BattleManager::Instance()->timeScaleMode() == eTimeScaleMode::Battle;
        },
        "begin the level");
    Scenes::onLoaded().UnsubscribeAll(this);

    BattleManager& battle = *BattleManager::Instance();
    std::optional<eTEAM_ID> winner;
    battle.onDecision.Subscribe(this, [&winner](eTEAM_ID team) { winner = team; });
    const Ref<CreatureSpawnerLevel> spawner = Scenes::Find<CreatureSpawnerLevel>();
    _meter->Begin();
    auto shot = plan.shots.begin();
    std::map<int, float> arrivals;  ///< when each enemy of the endless level came, by its instance
    const float limit = endless ? plan.endlessSeconds : plan.seconds;
    while (!winner && _meter->seconds() < limit) {
        if (endless) {
            // The endless level is run for its waves: the party is kept standing, and an enemy that outlasts
            // kEndlessEnemySeconds is knocked out, so that the next wave comes whoever is winning.
            battle.SetMatchSuspended(true);
            for (const Ref<CreatureBody>& player : *battle.GetMembers(eTEAM_ID::P0)) {
                if (player) {
                    player->SetInvicible(true);
                }
            }
            if (const BattleManager::Members* enemies = battle.GetMembers(eTEAM_ID::P1)) {
                for (const Ref<CreatureBody>& enemy : *enemies) {
                    if (!enemy || enemy->isDead()) {
                        continue;
                    }
                    const auto [arrival, isNew] = arrivals.try_emplace(enemy->instanceId(), _meter->seconds());
                    if (_meter->seconds() - arrival->second > kEndlessEnemySeconds) {
                        enemy->KillSilent();
                    }
                }
            }
            if (spawner && spawner->waveIndex() >= plan.endlessWaves) {
                break;
            }
        }
        const double before = ProcessorSeconds();
        RunFrame();
        _meter->AddFrameCost(ProcessorSeconds() - before);
        for (; shot != plan.shots.end() && shot->first <= _meter->seconds(); ++shot) {
            if (!Graphics::Capture().Save(shot->second)) {
                throw std::runtime_error("cannot write " + shot->second);
            }
        }
    }
    battle.onDecision.UnsubscribeAll(this);
    const float fought = _meter->seconds();
    const int waves = spawner ? spawner->waveIndex() : 0;
    Json measured;
    _meter->Report(measured);
    // After the last win of a scene that closes the campaign, the result screen's button plays its close, until
    // that leaves the scene.
    float closing = 0;
    if (winner == eTEAM_ID::P0 && !CampaignManager::NextLevelIsAvailable() && Ending::isExists()) {
        Ref<UIResult> result;
        RunUntil(
            [&result] {
                result = Scenes::Find<UIResult>();
                return result && result->isEnding() && result->isContinueActive();
            },
            "offer the close of the campaign");
        // It leaves for the home menu, where the title sends a player.
        if (VoskGameSystem::selectorSceneName.empty()) {
            VoskGameSystem::selectorSceneName = kHomeScene;
        }
        result->Continue();
        while (!SceneManager::IsSceneChanging() && closing < kLongestClose) {
            RunFrame();
            closing += Time::unscaledDelta();
            for (; shot != plan.shots.end() && shot->first <= fought + closing; ++shot) {
                if (!Graphics::Capture().Save(shot->second)) {
                    throw std::runtime_error("cannot write " + shot->second);
                }
            }
        }
        report.Set("closing", Rounded(closing, 0.1));
        // Its tips page waits for a tap, as a player's.
        RunUntil(
            [] {
                if (SceneManager::isWaitingOnTips()) {
                    if (const Ref<TipsPage> tips = Scenes::Find<TipsPage>()) {
                        tips->TipsDone();
                    }
                }
                return !SceneManager::IsSceneChanging();
            },
            "leave the close of the campaign");
    }
    report.Set("won", winner == eTEAM_ID::P0);
    report.Set("decided", winner.has_value());
    report.Set("seconds", Rounded(fought, 0.1));
    report.Set("waves", waves);
    report.Set("errors", Log::errorCount() - errorsBefore);
    report.Set("joint_gap_max", measured["joint_gap_max"]);
    report.Set("joint_gap_p99", measured["joint_gap_p99"]);
    report.Set("step_ms", measured["step_ms"]);
    report.Set("state_hash", measured["state_hash"]);
    const Json::Array& fighters = measured["fighters"].AsArray();
    report.Set("party", fighters.empty() ? Json() : fighters.front()["type"]);
    report.Set("player_level", SaveDataManager::Instance()->GetCampaignSelectedUnit(0)->GetLevel());
    report.Set("creatures", static_cast<int>(fighters.size()));
    CreatureSpawnerLevel::onPlayerSlot = nullptr;
    return report;
}

}  // namespace zentrox
