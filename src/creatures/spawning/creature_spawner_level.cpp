/*
 * Fields a campaign battle in two strands: the party is placed once, then a routine walks the
 * level's list and makes its enemies one after another. The start routine waits for the save, the
 * factory and the battle and picks the list before it spawns anything. StartSpawnEnemies later
 * puts another list in place and starts a new walk, and the run counter tells the older walk to
 * stop. The creature factory answers through callbacks, which finish each unit and hand it to
 * OnSpawn. Enemies are kept under their place in the list, counted from 1, and the dead flags are
 * read from that map.
 */
#include "creatures/spawning/creature_spawner_level.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_manager.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/levels/level_dictionary.h"
#include "battle/levels/level_spawn_locator.h"
#include "creatures/body/creature_body.h"
#include "creatures/body/hyper_mode.h"
#include "creatures/creature_dictionary.h"
#include "creatures/entrances/creature_starter.h"
#include "creatures/extras/on_dead_gain.h"
#include "creatures/spawning/creature_factory.h"
#include "creatures/tuning/parameter_holder.h"
#include "engine/assets/bundles.h"
#include "engine/physics/physics.h"
#include "framework/match/player_infos.h"
#include "framework/physics/layer_util.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/fade_manager.h"
#include "framework/scenes/scene_manager.h"
#include "gadgets/battle_gadget_manager.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "net/network_manager_for_objects.h"
#include "net/network_platform_identity.h"
#include "online/account/accounts.h"
#include "online/network_coop.h"
#include "screens/battle/ui_ready.h"
#include "screens/results/ui_result.h"

namespace zentrox {
namespace {

constexpr float kCastFrom = 10;       ///< how far above a point the ray down starts
constexpr float kCastLength = 256;    ///< how far it reaches
constexpr float kFallHeight = 10;     ///< above the ground, for a player who comes by meteor
constexpr float kAbreastSpacing = 5;  ///< between players without spawn points of their own
constexpr float kCreaturePriceShare = 0.025f;
constexpr float kGadgetPriceShare = 0.05f;
constexpr std::string_view kEffectsBundle = "effects";
constexpr std::string_view kMeteorName = "eff_fall";

// Holds and releases come in pairs: one pair around the waits of the start, and one for each party
// unit while it is being made. Without a fade manager both do nothing.
void HoldCover(Component& holder, bool hold) {
    if (const Ref<FadeManager> cover = FadeManager::Instance()) {
        hold ? cover->AddFadeCount(holder) : cover->RemoveFadeCount(holder);
    }
}

}  // namespace

REGISTER_COMPONENT(CreatureSpawnerLevel);

void CreatureSpawnerLevel::ListFields(FieldList& fields) {
    CreatureSpawner::ListFields(fields);
    fields.Add("_starterObjects", _starterObjects);
}

// Each share is rounded up by itself, and only the gadgets' share grows with the difficulty. A
// creature priced 1010 adds 25.25, so 26; a gadget priced 130 at difficulty 2 adds 130 * 0.05 * 3
// = 19.5, so 20.
int CreatureSpawnerLevel::EnemySouls(const LevelSpawnData::SpawnData& entry, int difficulty) {
    int souls = entry.souls();
    if (const CreatureDictionary* creatures = CreatureDictionary::Instance()) {
        if (const auto* row = creatures->GetCreatureInfo(entry.creature())) {
            souls += static_cast<int>(std::ceil(static_cast<float>(row->Price()) * kCreaturePriceShare));
        }
    }
    if (const GadgetDictionary* gadgets = GadgetDictionary::Instance()) {
        for (const eGadgetType gadget : entry.gadgets()) {
            const auto* row = gadget == eGadgetType::None ? nullptr : gadgets->GetGadgetInfo(gadget);
            // A row counts only if it carries the type that was asked for, so a lookup that
            // answers with another row adds nothing.
            if (row && row->gadgetType() == gadget) {
                souls += static_cast<int>(std::ceil(static_cast<float>(row->Price()) * kGadgetPriceShare *
                                                    static_cast<float>(difficulty + 1)));
            }
        }
    }
    return souls;
}

int CreatureSpawnerLevel::enemiesDeadFlag() const {
    int flags = 0;
    for (const auto& [key, body] : _enemies) {
        // Keys start at 1, so bit 0 stays clear, and a dead enemy with key 3 gives 8. Keys from 31
        // on are left out, to keep the shift within the positive range of an int. An enemy still
        // being made is not in the map yet and does not count as dead.
        if ((!body || body->isDead()) && key >= 0 && key < 31) {
            flags |= 1 << key;
        }
    }
    return flags;
}

Routine CreatureSpawnerLevel::LoadResult() {
    co_await SceneManager::LoadExec("result_campaign", LoadMode::Additive, false);
    if (const Ref<CampaignManager> manager = CampaignManager::Instance()) {
        manager->ResisterCreatureSpawnerLevel(this);
    }
}

Routine CreatureSpawnerLevel::OnStartRoutine() {
    // Without a scene manager the catalogue is passed over further down, and the list comes from
    // the scene's own locator.
    const bool testMode = !SceneManager::isExists();
    HoldCover(*this, true);
    // Not awaited: the result scene loads beside the battle while the spawning goes on.
    StartRoutine(LoadResult());
    co_await Until([] { return SaveDataManager::isExists(); });
    SaveDataManager::Instance()->ReloadPlayerInfo(0, 0);
    co_await Until(
        [] { return CreatureFactory::isExists() && SaveDataManager::isExists() && BattleManager::isExists(); });
    HoldCover(*this, false);

    const LevelDictionary* catalogue = LevelDictionary::Instance();
    if (!testMode && catalogue && CampaignManager::levelIndex() >= 0) {
        if (const LevelDictionary::Stage* stage = catalogue->GetStage(CampaignManager::stageIndex())) {
            _levelSpawnData = stage->GetLevelSpawnData(CampaignManager::levelIndex(), CampaignManager::difficulty());
        }
    }
    // Also reached when the catalogue has no such stage or level, so the locator serves as the
    // fallback there too.
    if (!_levelSpawnData) {
        if (const Ref<LevelSpawnLocator> locator = Scenes::Find<LevelSpawnLocator>()) {
            _levelSpawnData = locator->parentData().get();
        }
    }

    if (NetworkCoop::IsCoop()) {
        NetworkCoop& coop = *NetworkCoop::Instance();
        // Taken before the enemies' walk starts, since the walk compares its place in the list
        // with this one to decide which entries need not wait for a cleared field.
        _networkSpawnIndex = coop.levelSpawnIndex;
        NetworkCoop::SendSpawn();
        if (NetworkCoop::buddyIsReady()) {
            OnCoopSpawn(false);
        }
        // Also for a partner who joins later, whose spawn comes once it has caught up.
        coop.onRecvSpawn.Subscribe(this, [this] { OnCoopSpawn(true); });
    }
    // Comes after the choice of the list, from which it reads the start position, the solo rule
    // and the hyper unlock. It copes with having no list, so the party is fielded even then.
    SpawnPlayer(false);
    if (!_levelSpawnData) {
        Log::Error("{0} has no level to spawn", Describe());
        // Without this the battle would go on waiting for enemies, and no round could be decided
        // in the player's favour.
        _isFinished = true;
        co_return;
    }
    co_await SpawnEnemies(false);
}

void CreatureSpawnerLevel::OnDestroy() {
    CreatureSpawner::OnDestroy();
    ReleaseList();
    if (const Ref<NetworkCoop> coop = NetworkCoop::Instance()) {
        coop->onRecvSpawn.UnsubscribeAll(this);
    }
    // The flag tells that the bundle was asked for, even if no starter came of it, so a spawner
    // that never asked does not unload it.
    if (_eff_fall) {
        Bundles::UnloadAssetBundle(kEffectsBundle);
        _eff_fall = false;
    }
}

void CreatureSpawnerLevel::ReleaseList() {
    // The pointer is cleared with the unloading, so a second call does nothing. Both the end of a
    // walk and OnDestroy may come here for the same list.
    if (_levelSpawnData) {
        CreatureFactory::Unload(*_levelSpawnData);
        _levelSpawnData = nullptr;
    }
}

std::optional<Vector3> CreatureSpawnerLevel::CastDown(Vector3 from) {
    if (const RayHit hit = Physics::Raycast(from, Vector3::down, kCastLength)) {
        return hit.point;
    }
    return std::nullopt;
}

std::optional<Vector3> CreatureSpawnerLevel::CastToFloor(Vector3 point) {
    // An enemy's point lies on the floor, and a ray that starts on a surface does not meet it but what lies below.
    // The dead sink through the floor, so only the stage's ground counts: with none below, the point is the floor
    // itself and stays as the level put it.
    if (const RayHit hit = Physics::Raycast(point, Vector3::down, kCastLength, Layer::MaskOf(Layer::kStage))) {
        return hit.point;
    }
    return std::nullopt;
}

CreatureSpawnerLevel::Pose CreatureSpawnerLevel::PlayerSpawnPosition(int index, bool fall, int unitCount) const {
    // The default when neither the level nor a spawn point gives a place: players stand in a row
    // to the spawner's right, so index 2 stands 10 units away.
    Pose pose{transform().position() + transform().right() * (static_cast<float>(index) * kAbreastSpacing),
              transform().rotation()};
    const int points = static_cast<int>(_spawnPos.size());
    // A start position of exactly zero counts as not given. It serves the first player only; the
    // others go on to the spawn points.
    if (index == 0 && _levelSpawnData && _levelSpawnData->startPosition() != Vector3::zero) {
        pose = {_levelSpawnData->startPosition(), _levelSpawnData->startRotation()};
    } else if (index < points) {
        // With two units and three or more points, the players take points 1 and 2 instead of 0
        // and 1. With only two points the index is used as it is.
        const int point = unitCount >= 2 && points >= 3 ? index + 1 : index;
        if (point < points && _spawnPos[point]) {
            pose = {_spawnPos[point]->position(), _spawnPos[point]->rotation()};
        }
    }
    // Starting 10 above the point finds ground that lies a little higher than the point itself,
    // and leaves 246 units of reach below it. If nothing is hit, the pose stays as it was and the
    // fall height is not added either.
    if (const std::optional<Vector3> ground = CastDown(pose.position + Vector3::up * kCastFrom)) {
        pose.position = *ground;
        if (fall) {
            pose.position.y += kFallHeight;
        }
    }
    return pose;
}

void CreatureSpawnerLevel::SpawnPlayer(bool fall) {
    SaveDataManager& save = *SaveDataManager::Instance();
    const bool coop = NetworkCoop::IsCoop();
    const bool withHelper = !coop && UIResult::helperEnable == UIResult::Assistant;
    int unitCount = save.numCampainUnitCount();
    const bool solo = coop || (_levelSpawnData && _levelSpawnData->IsForceSolo());
    // The helper is tested before the solo rule, so a helper comes along even into a level that
    // forces solo. In co-op each device fields one unit of its own here, and the partner's comes
    // through OnCoopSpawn.
    if (withHelper) {
        unitCount = 2;
    } else if (solo) {
        // A minimum rather than a plain 1, so that a party without units stays empty.
        unitCount = std::min(unitCount, 1);
    }
    const bool hyperFirst =
        _levelSpawnData && HasFlag(_levelSpawnData->unlockFeatures(), eUnlockFeatures::Hyper) && !NetworkCoop::IsCoop();
    const bool hyper = HasFlag(save.unlockFeatures(), eUnlockFeatures::Hyper);

    for (int i = 0; i < unitCount; ++i) {
        const bool isHelper = i > 0 && withHelper;
        PlayerInfo slot;
        if (isHelper) {
            const LevelDictionary* catalogue = LevelDictionary::Instance();
            // The helper index counts from 1 and the catalogue from 0, so index 1 asks for helper
            // 0. If there is none, the player goes in alone, though the unit count stays 2 for the
            // choice of places.
            const std::optional<LevelSpawnData::SpawnData> helper =
                catalogue ? catalogue->GetHelper(CampaignManager::stageIndex(), CampaignManager::levelIndex(),
                                                 UIResult::helperIndex - 1)
                          : std::nullopt;
            if (!helper) {
                continue;
            }
            slot = GetPL(*helper);
            slot.SetInputType(eInputType::Cpu);
        } else {
            // Reloaded before it is read, so that the slot below holds what the save has now. The
            // copy taken from it can be changed without touching the stored one.
            save.ReloadPlayerInfo(i, i);
            const PlayerInfo* stored = PlayerInfos::GetPlayerInfo(i, eGameMode::Campaign);
            if (!stored) {
                continue;
            }
            slot = *stored;
            if (i == 0) {
                slot.SetInputType(eInputType::Local);
            }
        }
        // Network ids count from 1, so id 2 takes place 1. In co-op the count is given as 2
        // although only one unit is made here, so that the places are chosen as for a pair.
        const Pose pose = PlayerSpawnPosition(slot.networkId > 0 ? slot.networkId - 1 : i, fall, coop ? 2 : unitCount);
        const bool isLocal = slot.inputType == eInputType::Local;
        // A second local player gets the second input and screen 1. A unit that is not steered
        // locally has no screen, which is -1.
        slot.inputIndex = i == 1 && isLocal ? 1 : 0;
        slot.screenIndex = isLocal ? i : -1;
        slot.SetTeamId(eTEAM_ID::P0);
        slot.SetSkillFlags(isHelper ? eSkillFlags::None : SaveDataManager::CalcSkillFlags(i, hyperFirst));
        slot.uniqueName = coop ? Accounts::UserName() : "";
        // The hook sees the finished slot, and its changes reach the factory. The pose and the
        // input and screen numbers are settled by then and do not follow an input type changed
        // here.
        if (onPlayerSlot) {
            onPlayerSlot(slot);
        }

        Log::Info("party:{0}:{1}:{2}:{3}", i, slot.creatureType, slot.GetGadget(0), slot.GetGadget(1));
        HoldCover(*this, true);
        const auto spawned = [this, i, slot, fall, hyper, hyperFirst, isHelper](Ref<SceneObject> creature) {
            // Released before the null check, so that a creature that could not be made does not
            // leave the cover closed.
            HoldCover(*this, false);
            if (!creature) {
                return;
            }
            const Ref<CreatureBody> body = creature->GetComponent<CreatureBody>();
            if (fall) {
                StartRoutine(MeteorSetup(body, 0));
            }
            // Applies where this level brings hyper mode and the save does not have it yet. A
            // player who has unlocked it already keeps the usual behaviour.
            if (!hyper && hyperFirst && body->hyperMode()) {
                body->hyperMode()->SetLatelyAvailable(true);
            }
            if (isHelper) {
                _helper = body;
            }
            OnSpawn(i, slot, creature);
        };
        CreatureFactory::Instance()->Spawn(slot, CreatureFactory::Placement{pose.position, pose.rotation},
                                           {this, spawned});
    }
}

void CreatureSpawnerLevel::OnCoopSpawn(bool fall) {
    const NetworkCoop& coop = *NetworkCoop::Instance();
    const NetworkManagerForObjects& session = *NetworkManager::Instance().As<NetworkManagerForObjects>();
    if (!coop.receivedUnit) {
        return;
    }
    const PlayerInfo slot = NetworkCoop::GetReceivedPlayerInfo();
    // Both the start and each message from the partner lead here. The pending id covers the time
    // until the factory answers, and the session's object the time after that.
    if (slot.networkId == _partnerComing || session.GetObject(slot.networkId)) {
        return;  // fielded already, or on its way
    }
    _partnerComing = slot.networkId;
    const int client = NetworkManager::NetworkIdToClientAndLocalId(slot.networkId).client;
    Log::Info("OnCoopSpawn:{0}:{1}:client:{2}", slot.networkId, slot.skillFlags(), client);
    const Pose pose = PlayerSpawnPosition(client, fall, 2);
    const auto spawned = [this, slot, fall](Ref<SceneObject> creature) {
        // Cleared on failure too, so that a later message can try again.
        _partnerComing = 0;
        if (!creature) {
            return;
        }
        // A partner who left while its creature was being made is no longer there to take it away.
        const Ref<NetworkCoop> partner = NetworkCoop::Instance();
        if (!NetworkCoop::IsCoop() || !partner->receivedUnit || partner->receivedUnit->networkId != slot.networkId) {
            Log::Info("OnCoopSpawn:gone:{0}", slot.networkId);
            Destroy(*creature);
            return;
        }
        if (fall) {
            StartRoutine(MeteorSetup(creature->GetComponent<CreatureBody>(), 0));
        }
        OnSpawn(1, slot, creature);
    };
    CreatureFactory::Instance()->Spawn(slot, CreatureFactory::Placement{pose.position, pose.rotation}, {this, spawned});
}

PlayerInfo CreatureSpawnerLevel::GetPL(const LevelSpawnData::SpawnData& entry) const {
    PlayerInfo slot;
    slot.creatureType = entry.creature();
    // Takes no more gadgets than there are hands, and no more than the entry lists; hands left
    // over keep the slot's default.
    for (int hand = 0; hand < std::min<int>(PlayerInfo::gadCount, std::ssize(entry.gadgets())); ++hand) {
        slot.SetGadget(hand, entry.gadgets()[hand]);
    }
    // Relies on being called before SpawnEnemy moves the index on. The first entry then gets 1,
    // the same number as its key in the enemy map.
    slot.playerIndex = _spawnIndex + 1;
    slot.SetUnitparamObj(entry.param(), entry.unitParamOverride());
    slot._aiFlags = entry.additiveAIFlags();
    slot.color = entry.colorIndex();
    slot.SetSkillFlags(entry.skillFlags());
    slot.hyperModeMultiply = entry.hyperMultiply();
    return slot;
}

Ref<CreatureStarter> CreatureSpawnerLevel::GetStarterPrefab(int index) const {
    // An index outside the list, or an empty place in it, falls back to the meteor. That is null
    // until LoadMeteor has succeeded, so callers wait for the load first and still test the
    // result.
    if (index >= 0 && index < std::ssize(_starterObjects) && _starterObjects[index]) {
        return _starterObjects[index];
    }
    return _meteor;
}

Routine CreatureSpawnerLevel::LoadMeteor() {
    if (_meteor) {
        co_return;
    }
    // Several spawns can wait here at once, each with its own request. The flag goes up before the
    // wait, which marks the later ones, and these keep a starter that was filled in meanwhile.
    // After a failed load _meteor is still empty, so the next call tries again.
    const bool first = !_eff_fall;
    _eff_fall = true;
    const Ref<SceneObject> loaded = co_await Bundles::LoadTemplateAsync(kEffectsBundle, kMeteorName);
    if (!first && _meteor) {
        co_return;  // another spawn's load finished first
    }
    if (loaded) {
        _meteor = loaded->GetComponent<CreatureStarter>();
    }
    if (!_meteor) {
        Log::Error("{0}: the entrance \"{1}\" has no starter", Describe(), kMeteorName);
    }
}

Routine CreatureSpawnerLevel::MeteorSetup(Ref<CreatureBody> body, int index) {
    co_await LoadMeteor();
    const Ref<CreatureStarter> starter = GetStarterPrefab(index);
    // Tested after the load, since the creature may have gone during the wait.
    if (!starter || !body) {
        co_return;
    }
    const Ref<SceneObject> entrance = Instantiate(starter->object(), body->lookTarget());
    entrance->SetActive(true);
}

Routine CreatureSpawnerLevel::KillHelper() {
    const Ref<CreatureBody> helper = _helper;
    helper->KillSilent();
    co_await RealSeconds(0.5f);
    // The helper may have been removed during the wait, so it is tested again before its object is
    // used.
    if (helper) {
        Destroy(helper->object());
    }
    _helper = nullptr;
}

void CreatureSpawnerLevel::StartSpawnEnemies() {
    if (_helper) {
        StartRoutine(KillHelper());
    }
    _isFinished = false;
    // Must come before the pointer is set anew, because the unloading works on the list it points
    // to.
    ReleaseList();
    const LevelDictionary* catalogue = LevelDictionary::Instance();
    const LevelDictionary::Stage* stage = catalogue ? catalogue->GetStage(CampaignManager::stageIndex()) : nullptr;
    _levelSpawnData =
        stage ? stage->GetLevelSpawnData(CampaignManager::levelIndex(), CampaignManager::difficulty()) : nullptr;
    if (!_levelSpawnData) {
        Log::Error("{0} has no level {1} to go on with", Describe(), CampaignManager::levelIndex());
        // No new walk starts on this path to raise the counter, so it is raised here to stop an
        // older walk that may still be running.
        ++_runs;
        _isFinished = true;
        return;
    }
    StartRoutine(SpawnEnemies(true));
}

void CreatureSpawnerLevel::EndWave(bool first) {
    // A wave opens with its first enemy and closes once, however many frames the walk then waits.
    // It closes when the next entry has to wait or the list runs out, which can be while its
    // enemies still fight. With three groups, each still alive when the next is due, the index
    // goes 1, 2, 3, and the display shows 2 and 3 unless the first group is the whole list.
    if (!_wave) {
        return;
    }
    ++_waveIndex;
    _wave = false;
    if (!first && UIReady::isExists()) {
        UIReady::Instance()->ShowWave(_waveIndex);
    }
}

// A partner who comes down into a level that the host reached by going on from an earlier one runs a spawner of its
// own that never saw the earlier levels; so the count starts from the levels before, as the host's came to stand.
int CreatureSpawnerLevel::EnemiesBefore(int level) {
    const LevelDictionary* catalogue = LevelDictionary::Instance();
    const LevelDictionary::Stage* stage = catalogue ? catalogue->GetStage(CampaignManager::stageIndex()) : nullptr;
    int count = 0;
    for (int earlier = 0; stage && earlier < std::min(level, stage->levelCount()); ++earlier) {
        const LevelSpawnData* list = stage->GetLevelSpawnData(earlier, CampaignManager::difficulty());
        // Endless lists and disabled entries add nothing. With earlier levels of 4 and 6 entries,
        // one of the 6 disabled, the count for level 2 is 9.
        if (list && !list->IsInfinit()) {
            count += static_cast<int>(std::ranges::count_if(
                list->spawnData, [](const LevelSpawnData::SpawnData& entry) { return !entry.isDisabled(); }));
        }
    }
    return count;
}

Routine CreatureSpawnerLevel::SpawnEnemies(bool cont) {
    using SPAWN_TYPE = LevelSpawnData::SPAWN_TYPE;
    // Each walk remembers its own number. Once StartSpawnEnemies has raised the counter, the older
    // walk fails the loop's test on its next turn and ends without touching the new list.
    const int run = ++_runs;
    const LevelSpawnData* list = _levelSpawnData;
    CreatureFactory::Instance()->Preload(*list);
    _waveIndex = 0;
    _spawnIndex = 0;
    _allSpawnIndex = EnemiesBefore(CampaignManager::levelIndex());
    // Keys start again at 1 for each list, so the enemies of the level before must leave the map,
    // or the dead flags would mix the two.
    _enemies.clear();
    _wave = false;
    bool first = true;
    const Ref<BattleManager> battle = BattleManager::Instance();

    while (run == _runs && battle) {
        const SPAWN_TYPE type = list->GetNextSpawnType(_spawnIndex);
        if (type == SPAWN_TYPE::SKIP) {
            ++_spawnIndex;
            continue;
        }
        if (type == SPAWN_TYPE::NONE) {
            EndWave(first);
            ReleaseList();
            _isFinished = true;
            co_return;
        }
        // Nothing is made while the battle is paused; the same entry is looked at again on the
        // next frame. The end of the list is tested before this, so it is noticed even during a
        // pause.
        if (battle->timeScaleMode() == BattleManager::eTimeScaleMode::Paused) {
            co_await NextFrame();
            continue;
        }
        // Such an entry waits until no enemy is alive. Entries before the partner's place do not
        // wait: with a place of 5, entries 0 to 4 come without a pause and entry 5 is the first
        // that can be held back.
        if (type == SPAWN_TYPE::DESTORYED && battle->IsAliveAny(eTEAM_ID::P1) && _spawnIndex >= _networkSpawnIndex) {
            EndWave(first);
            first = false;
            co_await NextFrame();
            continue;
        }
        bool loophead = false;
        std::optional<LevelSpawnData::SpawnData> entry = list->GetNext(_spawnIndex, loophead);
        if (!entry) {
            ++_spawnIndex;
            continue;
        }
        if (loophead) {
            if (const Ref<BattleGadgetManager> gadgets = BattleGadgetManager::Instance()) {
                gadgets->DestoryElseEquiped();
            }
            if (const BattleManager::Members* enemies = battle->GetMembers(eTEAM_ID::P1)) {
                // Walks a copy, so that the member list may change while enemies are destroyed.
                // Enemies whose object is still active are left alone.
                for (const Ref<CreatureBody>& enemy : BattleManager::Members(*enemies)) {
                    if (enemy && !enemy->object().activeSelf()) {
                        Destroy(enemy->object());
                    }
                }
            }
        }
        // Awaited, so a walk has one enemy in the making at a time and its indices move on in list
        // order.
        co_await SpawnEnemy(std::move(*entry), type, cont, first);
    }
}

Routine CreatureSpawnerLevel::SpawnEnemy(LevelSpawnData::SpawnData entry, LevelSpawnData::SPAWN_TYPE type, bool cont,
                                         bool first) {
    using SpawnMethod = LevelSpawnData::SpawnData::SpawnMethod;
    _wave = true;
    PlayerInfo slot = GetPL(entry);
    const bool coop = NetworkCoop::IsCoop();
    // On a co-op client the enemies are driven over the network; elsewhere the computer steers
    // them.
    slot.SetInputType(coop && NetworkManager::isOnlineClient() ? eInputType::Netw : eInputType::Cpu);
    if (coop) {
        // The remainder keeps the ids within the enemies' own block, so they start over after
        // NETWORK_ENEMY_MAX enemies. Both devices have to count alike for an enemy to have the
        // same id on each.
        slot.SetNetworkId(static_cast<std::int16_t>(NETWORK_ID_ENEMY + _allSpawnIndex % NETWORK_ENEMY_MAX));
    }
    ++_allSpawnIndex;
    slot.SetTeamId(eTEAM_ID::P1);
    slot.SetStruggleCount(entry.struggleCount());
    slot.screenIndex = -1;
    slot.uniqueName = entry.GetUniqueName();
    // Moved on before the first wait. The key is a copy because the callback runs later, when the
    // index may have changed.
    ++_spawnIndex;
    const int key = _spawnIndex;

    Vector3 position = entry.position;
    // Immediate entries that open the first level simply stand there. The same kind falls once a
    // wave has had to wait, or when the list continues from an earlier level.
    const bool fall = (type == LevelSpawnData::SPAWN_TYPE::IMMIDIATE && (cont || !first)) ||
                      type == LevelSpawnData::SPAWN_TYPE::DESTORYED || entry.spawnMethod() == SpawnMethod::ForceMeteor;
    if (fall) {
        co_await LoadMeteor();
        if (const Ref<CreatureStarter> starter = GetStarterPrefab(entry.meteorIndex)) {
            if (starter->needCast()) {
                position = CastToFloor(position).value_or(position);
            }
            // After the cast, so that the starter adjusts the position on the ground and not the
            // raw one.
            starter->SpawnPositionMod(position);
        }
    } else if (entry.spawnMethod() != SpawnMethod::Drop) {
        position = CastToFloor(position).value_or(position);
    }

    // Shared by this routine and the callback, so it outlives whichever ends first. The callback
    // sets it before its null check; otherwise a creature that could not be made would hold up the
    // walk for good.
    const auto done = std::make_shared<bool>(false);
    const int souls = EnemySouls(entry, CampaignManager::difficulty());
    const auto spawned = [this, done, entry, slot, key, fall, souls](Ref<SceneObject> creature) {
        *done = true;
        if (!creature) {
            return;
        }
        const Ref<CreatureBody> body = creature->GetComponent<CreatureBody>();
        if (body->paramH()) {
            body->paramH()->SetTiredMultiply(entry.tiredMultiplyOverride());
        }
        body->SetUniqueNameKey(entry.GetUniqueNameKey());
        body->SetFlag(entry.bodyFlags() | CreatureBody::BodyFlags::RecoverDisabe);
        creature->AddComponent<OnDeadGain>()->souls = souls;
        if (fall) {
            StartRoutine(MeteorSetup(body, entry.meteorIndex));
        }
        _enemies[key] = body;
        OnSpawn(key, slot, creature);
    };
    CreatureFactory::Placement placement{position, entry.rotation(), Vector3::one * entry.scale()};
    CreatureFactory::Instance()->Spawn(slot, placement, {this, spawned});
    co_await Until([done] { return *done; });
}

}  // namespace zentrox
