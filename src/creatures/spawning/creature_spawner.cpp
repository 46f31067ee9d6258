/*
 * Fills a versus stage with creatures. It waits for the managers it depends on, copies the slots,
 * counts who has joined, and then gives each joined slot a view and a spawn point before asking
 * CreatureFactory for the creature. The attendance is taken before the loop because views and
 * positions depend on the totals. The screen cover is counted: the start holds it once, and each
 * spawn holds it until its callback has run. If nobody is played on this machine, the battle goes
 * into watching mode.
 */
#include "creatures/spawning/creature_spawner.h"

#include "battle/battle_manager.h"
#include "creatures/spawning/creature_factory.h"
#include "framework/match/match_infos.h"
#include "framework/match/player_infos.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/fade_manager.h"
#include "framework/scenes/scene_manager.h"
#include "net/records/replay_recording.h"
#include "online/network_manager_vosk.h"
#include "screens/battle/ui_pause.h"

namespace zentrox {
namespace {

// These points form the pairs 0-1, 2-3 and 4-5. The first pair serves duels, the other four points
// larger matches.
constexpr int kPairedPointCount = 6;

void HoldCover(Component& holder, bool hold) {
    // Does nothing when there is no FadeManager. Each hold must be matched by one release from the
    // same holder.
    if (const Ref<FadeManager> cover = FadeManager::Instance()) {
        hold ? cover->AddFadeCount(holder) : cover->RemoveFadeCount(holder);
    }
}

/// Creatures of one kind whose players chose no colour wear the variants in turn.
void TellTwinsApart(PlayerInfoList& infos) {
    // A kind's count starts at 0, so three plain creatures of one kind get the colours 0, 1 and 2.
    std::map<eCreatureType, int> plainCounts;
    for (PlayerInfo& info : infos) {
        if (info.color == 0) {
            info.color = plainCounts[info.creatureType]++;
        }
    }
}

/// The fourth slot gets a view along with the third, so that a split screen has no empty quarter.
bool NeedsOwnView(const PlayerInfoList& infos, int slot) {
    // Slot 3 exists only in a list of at least four, so infos[2] is in range.
    return slot == 0 || infos[slot].inputType == eInputType::Local ||
           (slot == 3 && infos[2].inputType == eInputType::Local);
}

}  // namespace

REGISTER_COMPONENT(CreatureSpawner);

void CreatureSpawner::ListFields(FieldList& fields) { fields.Add("_spawnPos", _spawnPos); }

PlayerInfoList CreatureSpawner::playerInfo() const {
    // A clone forgets its position, without which every peer would start its own creature on the same spot.
    PlayerInfoList clones = PlayerInfos::playerInfoClone(eGameMode::Versus);
    for (int slot = 0; slot < std::ssize(clones); ++slot) {
        clones[slot].SetSpawnPos(PlayerInfos::GetPlayerInfo(slot, eGameMode::Versus)->spawnPos());
    }
    return clones;
}

Routine CreatureSpawner::LoadResult() { return SceneManager::LoadExec("result_versus", LoadMode::Additive, false); }

bool CreatureSpawner::isOnline() const { return NetworkManager::isOnline(); }

Ref<Transform> CreatureSpawner::GetSpawnPos(int index) const {
    // In every second battle the two points of a pair change places: flipping the lowest bit turns
    // 2 into 3 and 3 into 2. Points from 6 on stay as they are.
    if (MatchInfos::battleCount % 2 == 1 && index < kPairedPointCount) {
        index ^= 1;
    }
    // A bad index is logged, and the creature appears at the spawner itself.
    if (index < 0 || index >= std::ssize(_spawnPos)) {
        Log::Error("{0} has no spawn point {1}", Describe(), index);
        return transform();
    }
    return _spawnPos[index];
}

Routine CreatureSpawner::OnStartRoutine() {
    HoldCover(*this, true);
    // The result scene loads alongside; nothing here waits for it.
    StartRoutine(LoadResult());
    co_await Until(
        [] { return CreatureFactory::isExists() && SaveDataManager::isExists() && BattleManager::isExists(); });
    HoldCover(*this, false);

    PlayerInfoList infos = playerInfo();
    // Slots beyond the number of spawn points are dropped. The list is never lengthened.
    infos.resize(std::min(infos.size(), _spawnPos.size()));
    if (!isOnline()) {
        TellTwinsApart(infos);
    }
    const Attendance attendance = TakeAttendance(infos);
    const int playerCount = static_cast<int>(infos.size());
    int viewCount = 0;
    for (int slot = 0; slot < playerCount; ++slot) {
        if (HasJoined(infos, slot)) {
            // Views are numbered in slot order, and -1 means none. With local players in slots 0
            // and 2, a remote one in 1 and a computer in 3, the indices are 0, -1, 1 and 2. When
            // nobody is played here, each creature gets a view.
            infos[slot].screenIndex = NeedsOwnView(infos, slot) || !attendance.isPlayedHere ? viewCount++ : -1;
            Spawn(slot, infos[slot], PositionIndex(infos[slot], playerCount, attendance));
        }
    }
    if (!attendance.isPlayedHere) {
        co_await ToWatchingMode();
    }
}

bool CreatureSpawner::HasJoined(const PlayerInfoList& infos, int slot) const {
    const int networkId = infos[slot].networkId;
    // Online, slots after the first need a network id of at least 1 and a client that is still
    // connected. The first slot skips this test, but not the one below.
    if (isOnline() && slot > 0) {
        const int client = NetworkManager::NetworkIdToClientAndLocalId(networkId).client;
        if (networkId < 1 || !NetworkManager::Instance()->IsClientExists(client)) {
            return false;
        }
    }
    return NetworkManagerVosk::CheckPlayerVariableJoin(slot);
}

CreatureSpawner::Attendance CreatureSpawner::TakeAttendance(const PlayerInfoList& infos) const {
    const bool isWatching = NetworkManager::Instance() && NetworkManager::Instance()->IsWatching();
    Attendance attendance;
    for (int slot = 0; slot < std::ssize(infos); ++slot) {
        if (const PlayerInfo& info = infos[slot]; HasJoined(infos, slot)) {
            ++attendance.joinedCount;
            attendance.highestNetworkId = std::max<int>(attendance.highestNetworkId, info.networkId);
            // While watching, no slot counts as played here, not even a local one.
            attendance.isPlayedHere |=
                !isWatching && (info.inputType == eInputType::Local || info.inputType == eInputType::Cpu);
        }
    }
    return attendance;
}

int CreatureSpawner::PositionIndex(const PlayerInfo& info, int playerCount, const Attendance& attendance) const {
    constexpr int kDuelSize = 2;
    // With two players in a variable match the ids decide and not the slots: ids 3 and 7 take the
    // points 0 and 1, wherever they stand in the list.
    if (NetworkManagerVosk::IsVariable() && attendance.joinedCount <= kDuelSize) {
        return info.networkId == attendance.highestNetworkId ? 1 : 0;
    }
    // Goes by the length of the list, not by who has joined. Slot positions 0 to 3 then become 2
    // to 5, which leaves the duel points free.
    const bool skipsDuelPoints = playerCount > kDuelSize && std::ssize(_spawnPos) >= kPairedPointCount;
    return info.spawnPos() + (skipsDuelPoints ? kDuelSize : 0);
}

void CreatureSpawner::Spawn(int slot, const PlayerInfo& info, int positionIndex) {
    Log::Info("spawn:{0}:{1}:{2}:{3}:{4}", slot, info.creatureType, positionIndex, info.inputType, info.networkId);
    HoldCover(*this, true);
    // Runs some frames later and so keeps its own copy of the slot. The cover is released even if
    // no creature was made, or the screen would stay hidden.
    const auto finish = [this, slot, info](Ref<SceneObject> creature) {
        if (creature) {
            OnSpawn(slot, info, creature);
        }
        HoldCover(*this, false);
    };
    CreatureFactory::Instance()->Spawn(info, *GetSpawnPos(positionIndex), {this, finish});
}

void CreatureSpawner::OnSpawn(int index, const PlayerInfo& info, Ref<SceneObject> creature) {
    // The slot number keeps the names of two creatures of one kind apart. Listeners of onSpawn get
    // the creature already renamed and before its recording is set up.
    creature->SetName(Format("{0}{1}", creature->name(), index));
    onSpawn.Raise(creature);
    SetupRecorder(index, info, creature);
}

void CreatureSpawner::SetupRecorder(int /*index*/, const PlayerInfo& info, Ref<SceneObject> creature) {
    ReplayRecording::Record(*creature, info);
}

void CreatureSpawner::OnDisable() { ReplayRecording::Save(); }

Routine CreatureSpawner::ToWatchingMode() {
    const Ref<BattleManager> battle = BattleManager::Instance();
    // Waits for the main player and for both teams to exist, since the spawns only report back
    // after some frames.
    co_await Until([battle] {
        return battle->mainPlayer() && battle->GetMembers(eTEAM_ID::P0) && battle->GetMembers(eTEAM_ID::P1);
    });
    if (UIPause::isExists()) {
        UIPause::Instance()->WatchingMode();
    }
}

}  // namespace zentrox
