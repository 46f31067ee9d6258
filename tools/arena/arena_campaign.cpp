#include <algorithm>

#include "arena/arena.h"
#include "arena/fight_meter.h"
#include "arena/figures.h"
#include "battle/battle_manager.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/levels/level_dictionary.h"
#include "creatures/body/creature_body.h"
#include "creatures/creature_dictionary.h"
#include "creatures/spawning/creature_spawner_level.h"
#include "engine/assets/bundles.h"
#include "engine/render/graphics.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/scene_manager.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "screens/results/ui_result.h"

namespace zentrox {
namespace {

/// What the player has by the time a level comes: the levels before it in the stages' order are taken to be won.
struct Progress {
    std::vector<eCreatureType> creatures{eCreatureType::Zwi};
    std::vector<eGadgetType> gadgets;
    eUnlockFeatures features{};
    int levelsWon = 0;
};

/// Gadgets that the computer fights well with, from the best down; the player takes the first two it has won.
constexpr std::array kWeaponPreference{
    eGadgetType::Craymore, eGadgetType::Nodachi, eGadgetType::Hammer,  eGadgetType::Katana, eGadgetType::Helberd,
    eGadgetType::Mace,     eGadgetType::Sword,   eGadgetType::Dao,     eGadgetType::Shotel, eGadgetType::Rapier,
    eGadgetType::HandAxe,  eGadgetType::Bat,     eGadgetType::Crawbar, eGadgetType::Knife,
};

/// Each level won buys about this share of a growth point; the growth values start at 10 (untrained).
constexpr float kPointsPerLevel = 0.5f;
constexpr int kMostGrowth = 40;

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
            ++progress.levelsWon;
            progress.features |= data->unlockFeatures();
            for (const LevelSpawnData::SpawnData& enemy : data->spawnData) {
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

/// The creature that the player would lead with: the dearest one won, as the shop's prices rank them.
eCreatureType Leader(const Progress& progress, int rank) {
    std::vector<eCreatureType> kinds = progress.creatures;
    const auto price = [](eCreatureType kind) {
        const auto* row = CreatureDictionary::Instance()->GetCreatureInfo(kind);
        return row ? row->Price() : 0;
    };
    std::ranges::sort(kinds, std::greater{}, price);
    return kinds.at(std::min<size_t>(rank, kinds.size() - 1));
}

/// Fills the working save as the player would have it: one unit for each place of the party, grown and armed.
void PrepareSave(const Progress& progress) {
    SaveDataManager& save = *SaveDataManager::Instance();
    save.SetDefault();
    Savedata& data = save.currentSavedata();
    data.SetFeatureUnlocked(progress.features);

    std::vector<eGadgetType> weapons;
    for (const eGadgetType gadget : kWeaponPreference) {
        if (std::ranges::find(progress.gadgets, gadget) != progress.gadgets.end() && weapons.size() < 2) {
            weapons.push_back(gadget);
        }
    }
    const bool shielded = std::ranges::find(progress.gadgets, eGadgetType::Shield) != progress.gadgets.end();
    const int growth =
        std::min(kMostGrowth, UnitParamForSave::DEFAUT_LEVEL + static_cast<int>(kPointsPerLevel * progress.levelsWon));
    int members = 1;
    if (HasFlag(progress.features, eUnlockFeatures::TwoParty)) {
        members = HasFlag(progress.features, eUnlockFeatures::ThreeParty) ? 3 : 2;
    }
    for (int member = 0; member < members; ++member) {
        UnitParamForSave& unit = member == 0 ? *data.GetUnit(1) : data.AddNewUnit(Leader(progress, member));
        if (member == 0) {
            unit._creature = Leader(progress, 0);
        }
        for (int param = 0; param < ToInt(PERSONALPARAM::NUM); ++param) {
            unit.SetValue(static_cast<PERSONALPARAM>(param), growth);
        }
        if (!weapons.empty()) {
            unit.Equipment(&data.AddNewGadget(weapons[0]), 1);
        }
        if (shielded) {
            unit.Equipment(&data.AddNewGadget(eGadgetType::Shield), 0);
        } else if (weapons.size() > 1) {
            unit.Equipment(&data.AddNewGadget(weapons[1]), 0);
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
    const float limit = endless ? plan.endlessSeconds : plan.seconds;
    while (!winner && _meter->seconds() < limit) {
        if (endless) {
            // The endless level is run for its waves, with the party kept standing.
            for (const Ref<CreatureBody>& player : *battle.GetMembers(eTEAM_ID::P0)) {
                if (player) {
                    player->SetInvicible(true);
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
    report.Set("won", winner == eTEAM_ID::P0);
    report.Set("decided", winner.has_value());
    report.Set("seconds", Rounded(_meter->seconds(), 0.1));
    report.Set("waves", spawner ? spawner->waveIndex() : 0);
    Json measured;
    _meter->Report(measured);
    report.Set("errors", Log::errorCount() - errorsBefore);
    report.Set("joint_gap_max", measured["joint_gap_max"]);
    report.Set("joint_gap_p99", measured["joint_gap_p99"]);
    report.Set("step_ms", measured["step_ms"]);
    const Json::Array& fighters = measured["fighters"].AsArray();
    report.Set("party", fighters.empty() ? Json() : fighters.front()["type"]);
    report.Set("creatures", static_cast<int>(fighters.size()));
    CreatureSpawnerLevel::onPlayerSlot = nullptr;
    return report;
}

}  // namespace zentrox
