/*
 * Holds separate player lists for campaign, versus and watching, and keeps the versus list in the
 * preferences. Most calls find their list through GetPlayerInfos, so a versus call works on the
 * watching list while a session is being watched. Slots are added through Expand, which numbers
 * them and picks their input. Save, Load and LoadElseLocal work on the versus list itself and read
 * the stored one through loadedVersus.
 */
#include "framework/match/player_infos.h"

#include "framework/prefs/player_prefs_wrapper.h"
#include "framework/save/save_data_manager.h"
#include "input/control_manager.h"
#include "online/network_manager_vosk.h"

namespace zentrox {
namespace {

/// Stored tables hold the key with its trailing blank.
constexpr std::string_view prefsName = "playerInfosVersus ";
constexpr int kFewestPlayers = 2;
constexpr float kComputerControlRatio = 0.5f;

struct PlayerInfosData {
    void ListFields(FieldList& fields) { fields.Add("playerInfos", playerInfos); }

    PlayerInfoList playerInfos;
};

struct Seat {
    eTEAM_ID team;
    int spawnPos;
};

// A position of -1 leaves each slot to spawn at its own index, here 0 and 1.
constexpr Seat kSoloSeats[] = {{eTEAM_ID::P0, -1}, {eTEAM_ID::P1, -1}};
// Partners sit next to each other in the list but spawn at alternate positions: slots 0 and 1 are
// P0 at 0 and 2, slots 2 and 3 are P1 at 1 and 3.
constexpr Seat kTagSeats[] = {{eTEAM_ID::P0, 0}, {eTEAM_ID::P0, 2}, {eTEAM_ID::P1, 1}, {eTEAM_ID::P1, 3}};

void TakeSeats(std::span<const Seat> seats, eGameMode mode) {
    // Makes the list as long as the seats, so the iterator below cannot run past their end.
    PlayerInfos::SetPlayerCount(static_cast<int>(seats.size()), mode);
    for (auto seat = seats.begin(); PlayerInfo & slot : PlayerInfos::GetPlayerInfos(mode)) {
        slot.SetTeamId(seat->team);
        slot.SetSpawnPos(seat->spawnPos);
        ++seat;
    }
}

bool IsWatching() { return NetworkManager::isExists() && NetworkManager::Instance()->IsWatching(); }

// Clone drops the spawn positions, so the copies spawn by index until they are given new ones.
PlayerInfoList CloneDeep(const PlayerInfoList& list) {
    PlayerInfoList clones;
    std::ranges::transform(list, std::back_inserter(clones), &PlayerInfo::Clone);
    return clones;
}

}  // namespace

PlayerInfoList& PlayerInfos::GetPlayerInfos(eGameMode mode) {
    if (mode == eGameMode::Campaign) {
        return _playerInfosCampain;
    }
    // Asked on every call, so a reference taken before watching starts still points to the versus
    // list.
    return IsWatching() ? _playerInfosWatching : _playerInfosVersus;
}

PlayerInfoList PlayerInfos::playerInfoClone(eGameMode mode) { return CloneDeep(GetPlayerInfos(mode)); }

// Null past the end of the list; the index must not be negative.
PlayerInfo* PlayerInfos::GetPlayerInfo(int index, eGameMode mode) {
    PlayerInfoList& list = GetPlayerInfos(mode);
    return index < std::ssize(list) ? &list.at(index) : nullptr;
}

// Never fails for an index past the end, but grows the list up to it: index 3 on a list of two
// adds slots 2 and 3.
PlayerInfo& PlayerInfos::SetPlayerInfo(int index, eGameMode mode) {
    PlayerInfoList& list = GetPlayerInfos(mode);
    Expand(list, index + 1);
    return list.at(index);
}

int PlayerInfos::GetPlayerCount(eGameMode mode) {
    if (mode == eGameMode::Campaign) {
        // The campaign's count comes from the save data, and the length of its list may differ.
        return SaveDataManager::Instance()->numCampainUnitCount();
    }
    return static_cast<int>(GetPlayerInfos(mode).size());
}

int PlayerInfos::GetPlayerCountTeam0(eGameMode mode) {
    if (mode == eGameMode::Campaign) {
        return GetPlayerCount(mode);
    }
    return static_cast<int>(std::ranges::count(GetPlayerInfos(mode), eTEAM_ID::P0, &PlayerInfo::teamId));
}

void PlayerInfos::SetPlayerCount(int count, eGameMode mode) {
    PlayerInfoList& list = GetPlayerInfos(mode);
    // Growing comes first, because resize alone would add slots that all have index 0. After this,
    // resize can only cut.
    Expand(list, count);
    list.resize(count);
}

void PlayerInfos::SetLocalPlayerCount(int count, eGameMode mode) {
    PlayerInfoList& list = GetPlayerInfos(mode);
    // Slots from count onwards keep their input, and the list does not grow.
    for (int index = 0; index < count && index < std::ssize(list); ++index) {
        list[index].SetInputType(eInputType::Local);
    }
}

void PlayerInfos::Expand(PlayerInfoList& list, int count) {
    for (int index = static_cast<int>(list.size()); index < count; ++index) {
        PlayerInfo& slot = list.emplace_back();
        slot.playerIndex = index;
        slot.inputIndex = index;
        // With one controller player, slot 0 becomes local and slot 1 a computer. Slots that exist
        // already are not touched.
        slot.SetInputType(index < ControlManager::playerCount() ? eInputType::Local : eInputType::Cpu);
    }
}

// The other rules have no fixed seats and leave the list as it is.
void PlayerInfos::SetRule(eMatchRule rule, eGameMode mode) {
    if (rule == eMatchRule::Vs_Solo) {
        TakeSeats(kSoloSeats, mode);
    } else if (rule == eMatchRule::Vs_Tag) {
        TakeSeats(kTagSeats, mode);
    }
}

void PlayerInfos::ClearPlayerInfo(eGameMode mode) {
    // Ensures the two slots that are addressed by index below.
    SetPlayerCount(kFewestPlayers, mode);
    PlayerInfoList& list = GetPlayerInfos(mode);
    for (PlayerInfo& slot : list) {
        slot.creatureType = {};
        slot.knockDown = 0;
        slot.ClearGadget();
    }
    list[0].SetTeamId(eTEAM_ID::P0);
    list[0].SetInputType(eInputType::Local);
    list[1].SetTeamId(eTEAM_ID::P1);
    list[1].SetInputType(eInputType::Cpu);
    list[1].controlRatio = kComputerControlRatio;
}

void PlayerInfos::ClearPlayerInfo() {
    ClearPlayerInfo(eGameMode::Campaign);
    ClearPlayerInfo(eGameMode::Versus);
}

void PlayerInfos::CalcFromNetwork() {
    for (PlayerInfo& slot : GetPlayerInfos(NetworkManager::Instance()->gameMode())) {
        slot.CalcFromNetwork();
    }
    // The slots call this device's side P0 whatever its network team is, so the real team is kept
    // apart.
    _networkTeam = static_cast<eTEAM_ID>(NetworkManagerVosk::MyNetworkTeam());
}

void PlayerInfos::PrepareWatching() {
    Log::Info("PrepareWatching");
    _playerInfosWatching = CloneDeep(_playerInfosVersus);
}

void PlayerInfos::Save() {
    PlayerInfosData stored{_playerInfosVersus};
    // Online, the other slots may belong to remote players, so only the first is stored, over the
    // list saved before. With A and B stored and C and X playing, the result is C and B.
    if (NetworkManager::isOnline()) {
        if (IsWatching()) {
            return;
        }
        stored.playerInfos = loadedVersus().value_or(PlayerInfoList{});
        // With nothing stored the list is empty, and front() needs a slot.
        Expand(stored.playerInfos, 1);
        stored.playerInfos.front() = _playerInfosVersus.at(0);
    }
    PlayerPrefsWrapper::SetString(prefsName, ToJson(stored));
}

std::optional<PlayerInfoList> PlayerInfos::loadedVersus() {
    const std::string text = PlayerPrefsWrapper::GetString(prefsName);
    if (text.empty()) {
        return std::nullopt;
    }
    try {
        // Reading goes into a local, so a table that fails halfway never reaches the live lists.
        PlayerInfosData stored;
        FromJsonOverwrite(text, stored);
        return std::move(stored.playerInfos);
    } catch (const DataError& error) {
        // A damaged table is reported and then treated as if nothing were stored.
        PlayerPrefsWrapper::ReportDamage(prefsName, error.what());
        return std::nullopt;
    }
}

void PlayerInfos::Load() {
    std::optional<PlayerInfoList> stored = loadedVersus();
    // With nothing stored, the present list stays.
    if (!stored) {
        return;
    }
    _playerInfosVersus = std::move(*stored);
    // A stored list may be shorter than a match needs.
    Expand(_playerInfosVersus, kFewestPlayers);
    for (PlayerInfo& slot : _playerInfosVersus) {
        if (slot.inputType == eInputType::Netw) {
            // No remote player is there to steer a slot restored from storage, so the computer
            // takes it.
            slot.SetInputType(eInputType::Cpu);
        }
    }
    _playerInfosVersus.front().SetInputType(eInputType::Local);
}

void PlayerInfos::LoadElseLocal() {
    const std::optional<PlayerInfoList> stored = loadedVersus();
    if (!stored) {
        return;
    }
    // Local players keep what they have now; the slots after them go back to the stored ones or
    // are emptied. With one local player, three slots and two stored, slot 1 is copied and slot 2
    // cleared.
    for (size_t index = NetworkManager::Instance()->LocalPlayerCount(); index < _playerInfosVersus.size(); ++index) {
        PlayerInfo& slot = _playerInfosVersus[index];
        if (index < stored->size()) {
            slot = (*stored)[index];
        } else {
            slot.creatureType = {};
            slot.ClearGadget();
            // Also sets the network id to 0, so CalcFromNetwork will skip this slot.
            slot.ClearParam(true);
        }
    }
}

}  // namespace zentrox
