#pragma once

#include "framework/match/match_rule.h"
#include "framework/match/player_info.h"
#include "net/session_types.h"

namespace zentrox {

/// The player slots of each game mode, which the selection screens fill in and the spawners read.
class PlayerInfos {
public:
    static PlayerInfoList& playerInfosVersus() { return _playerInfosVersus; }
    static PlayerInfoList& playerInfosCampain() { return _playerInfosCampain; }
    static PlayerInfoList& playerInfosWatching() { return _playerInfosWatching; }

    /// Every mode but the campaign has the versus list or, while this device only watches, the spectator's copy.
    static PlayerInfoList& GetPlayerInfos(eGameMode mode);
    static PlayerInfoList playerInfoClone(eGameMode mode);
    /// Null beyond the end.
    static PlayerInfo* GetPlayerInfo(int index, eGameMode mode);
    /// These grow the list as far as `index`.
    static PlayerInfo& SetPlayerInfo(int index, eGameMode mode);
    static void SetPlayerInfo(int index, eGameMode mode, PlayerInfo slot) {
        SetPlayerInfo(index, mode) = std::move(slot);
    }

    /// In the campaign these two count the party.
    static int GetPlayerCount(eGameMode mode);
    static int GetPlayerCountTeam0(eGameMode mode);
    static void SetPlayerCount(int count, eGameMode mode);
    /// Gives the first slots to this device's players.
    static void SetLocalPlayerCount(int count, eGameMode mode);
    /// Grows a list to `count`, with local players for as many places as there are controllers.
    static void Expand(PlayerInfoList& list, int count);

    /// Sets the count, sides and spawn positions of a duel or a tag match.
    static void SetRule(eMatchRule rule, eGameMode mode);
    /// Back to one player against the computer; without a mode, both in the campaign and in versus.
    static void ClearPlayerInfo(eGameMode mode);
    static void ClearPlayerInfo();

    /// Gives every slot of the session's mode its online side and position.
    static void CalcFromNetwork();
    static eTEAM_ID networkTeam() { return _networkTeam; }
    static void SetNetworkTeam(eTEAM_ID team) { _networkTeam = team; }
    static void PrepareWatching();

    /// Stores the versus list in the global table. Online, only the player's own slot is stored.
    static void Save();
    static void Load();
    /// After an online session, takes every slot but this device's own back from storage.
    static void LoadElseLocal();
    /// Nothing when none is stored, or when it is damaged.
    static std::optional<PlayerInfoList> loadedVersus();

private:
    [[clang::no_destroy]] static inline PlayerInfoList _playerInfosVersus;
    [[clang::no_destroy]] static inline PlayerInfoList _playerInfosCampain;
    [[clang::no_destroy]] static inline PlayerInfoList _playerInfosWatching;
    static inline eTEAM_ID _networkTeam = eTEAM_ID::P0;
};

}  // namespace zentrox
