/*
 * Brings a newcomer into the session. The host sends an id and the game mode, then a frame later
 * its own profile and those of the clients it knows; the newcomer answers with its profile, or
 * with its platform if it only watches. Received profiles fill `basicProfiles`, from which the
 * seats, names and platforms are worked out. Reaching the maximum number of players marks the room
 * as filled or closes it.
 */
#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "framework/match/player_infos.h"
#include "framework/settings/configure.h"
#include "framework/settings/platform_mask.h"
#include "net/message_framing.h"
#include "net/network_manager.h"
#include "online/transport/network_transport.h"

namespace zentrox {

namespace {

/// Stands in the place of a client id after the last profile of a message.
constexpr std::uint8_t kEndOfProfiles = 255;

struct ClientProfile {
    int id;
    BasicProfile profile;
};

// The ids come from a byte and cannot be negative, so the upper bound is the one to check.
int CheckedClientId(int id) {
    if (id >= MAX_CLIENT) {
        throw MessageError("there is no client " + std::to_string(id));
    }
    return id;
}

// The message is a run of id and profile pairs closed by 255. A bad id throws before its profile
// is read, so a caller gets the whole list or none of it.
std::vector<ClientProfile> ReadProfiles(MessageReader& reader) {
    std::vector<ClientProfile> entries;
    for (int id = reader.ReadByte(); id != kEndOfProfiles; id = reader.ReadByte()) {
        entries.push_back({CheckedClientId(id), {}});
        entries.back().profile.Read(reader);
    }
    return entries;
}

bool AllowsSpectators(eGameMode mode) { return mode != eGameMode::Campaign && Configure::watchingEnable(); }

}  // namespace

void NetworkManager::OnAccept(int index) {
    Log::Info("OnAccept:{0}", index);
    _peers.Accept(index, MaximumClientCount());
}

// `accept` is taken by value, because the routine runs on after its caller has returned. The
// newcomer may leave during either wait, so its presence is checked again after each.
Routine NetworkManager::SendOnAccept(AcceptId accept) {
    const auto stillHere = [this, accept] { return _peers.IsClient(accept.idx) || _peers.IsSpectator(accept.idx); };

    SendId(accept.idx, accept.id);
    co_await NextFrame{};
    if (!stillHere()) {
        co_return;
    }

    MessageWriter writer = StartMessage(eMsgTypeVelquor::BasicProfile);
    WriteMyBasicProfile(writer, accept.idx);
    for (const auto& [id, profile] : basicProfiles) {
        // The host's own profile was written just above, and writing the stored one too would send
        // it twice.
        if (id != kHostClientId) {
            WriteBasicProfile(writer, profile, id, accept.idx);
        }
    }
    writer.WriteByte(kEndOfProfiles);
    Send(accept.idx, writer, eNetworkChannels::Reliable);

    co_await NextFrame{};
    if (stillHere()) {
        onAccepted.Raise(accept.idx);
    }
}

void NetworkManager::SendId(int index, int id) {
    Log::Info("Sendid:{0}:{1}:{2}", index, id, static_cast<int>(_gameMode));
    MessageWriter writer = StartMessage(eMsgTypeVelquor::AssinId);
    writer.WriteByte(static_cast<std::uint8_t>(id));
    writer.WriteEnum(_gameMode);
    MirrorExtension::FinishMessage(writer);
    Send(index, writer, eNetworkChannels::Reliable);

    if (id == kSpectatorClientId) {
        StartRoutine(AnnounceSpectator());
    }
}

/// A spectator sends no profile, yet the screens that wait for one must still bring it up to date.
Routine NetworkManager::AnnounceSpectator() {
    // Two frames, as many as `SendOnAccept` waits before it raises `onAccepted`.
    co_await NextFrame{};
    co_await NextFrame{};
    onReceiveProfile.Raise();
}

void NetworkManager::RecvId(MessageReader& reader) {
    const int id = reader.ReadByte();
    const eGameMode mode = reader.ReadEnum(eGameMode::Watching);
    const bool spectator = id == kSpectatorClientId;
    // The spectator id is tested first and so skips the range check, which is meant for seated
    // clients.
    if (!spectator && CheckedClientId(id) == kHostClientId) {
        throw MessageError("a client cannot have the host's id");
    }

    // Somebody who looked for a public match to play does not want to watch one.
    if (spectator && _gameMode == eGameMode::Versus && _sessionType != eSessionType::FriendMatch) {
        // Nothing has been taken over from the message yet, so the old id and mode stay. Queuing
        // the host's removal is how a client leaves: `RemoveClient` lets that index through
        // although the host is not added until further down.
        _peers.QueueRemoval({kHostClientId, eDisconnectReason::JoinFailed});
        return;
    }

    _clientId = id;
    _gameMode = mode;
    if (spectator) {
        PlayerInfos::PrepareWatching();
    }
    _peers.AddClient(kHostClientId);
    Log::Info("ReceiveId:id={0}:game={1}", id, static_cast<int>(mode));

    if (spectator) {
        onReceiveId.Raise(id);
        SendPlatform();
        return;
    }

    MessageWriter writer = StartMessage(eMsgTypeVelquor::BasicProfile);
    WriteMyBasicProfile(writer, kHostClientId);
    writer.WriteByte(kEndOfProfiles);
    Send(writer, eNetworkChannels::Reliable);
    onReceiveId.Raise(id);
}

void NetworkManager::WriteMyBasicProfile(MessageWriter& writer, int client) {
    Log::Info("SendMyBasicProfile to {0}", client);
    writer.WriteByte(static_cast<std::uint8_t>(_clientId));
    // `WriteMine` runs in any case, since it is what writes the profile into the message.
    // `try_emplace` then keeps an entry that already exists, so a second call sends fresh values
    // but leaves the stored profile as it was.
    basicProfiles.try_emplace(_clientId, BasicProfile::WriteMine(writer, *this));
}

void NetworkManager::WriteBasicProfile(MessageWriter& writer, const BasicProfile& profile, int profileId, int client) {
    Log::Info("SendBasicProfile {0} to {1}", profileId, client);
    writer.WriteByte(static_cast<std::uint8_t>(profileId));
    profile.Write(writer);
}

// The message is taken by value, so reading it here leaves the caller's copy unread for
// `RecvBasicProfile`. Client 3 may send an entry for 3, but a message with entries for 3 and 5 is
// refused as a whole.
eVerdict NetworkManager::JudgeProfiles(NetworkMessage message) const {
    const int sender = message.sender();
    if (sender == kHostClientId) {
        return eVerdict::Admitted;
    }

    // A profile seats its client, so a late one must not bring back somebody whom the host has removed.
    if (isHost() && !_peers.IsClient(sender)) {
        return eVerdict::Refused;
    }
    const auto isSendersOwn = [sender](const ClientProfile& entry) { return entry.id == sender; };
    return senders::AdmitIf(std::ranges::all_of(ReadProfiles(message), isSendersOwn));
}

void NetworkManager::RecvBasicProfile(NetworkMessage& message) {
    for (const auto& [id, profile] : ReadProfiles(message)) {
        LogAbout(message.sender(), LogLevel::Info, "RecvBasicProfile:{0}", id);

        // A quick joiner's profile reaches the host in time to be sent back with the others.
        if (id == _clientId) {
            continue;
        }
        // Players must bring as many local players as this peer does: where it has two, a client
        // with one is closed and not stored. A spectator takes the profiles as they are.
        if (!IsWatching() && profile.localPlayerCount != _localPlayerCount) {
            CloseIndex(id, true);
            continue;
        }
        basicProfiles[id] = profile;
        _peers.AddClient(id);
        OnRecvProfile(profile);
    }

    // Checked after the whole message, so several profiles arriving together fill the room once.
    if (CurrentPlayerCount() >= MaximumPlayerCount()) {
        LogAbout(message.sender(), LogLevel::Info, "Filled Players:{0}/{1}", CurrentPlayerCount(),
                 MaximumPlayerCount());
        FilledPlayers();
    }
    onReceiveProfile.Raise();
}

void NetworkManager::SendPlatform() {
    Log::Info("SendPlatform");
    MessageWriter writer = StartMessage(eMsgTypeVelquor::Platform);
    writer.WriteInt32(PlatformMask::GetPlatform());
    // Straight into the buffer as with the pings, because the sender is a spectator.
    networkSendBuffer.Send(writer.bytes(), eNetworkChannels::Reliable, network());
}

void NetworkManager::RecvPlatform(MessageReader& reader) { reader.ReadInt32(); }

void NetworkManager::RecvPlayHistoryKey(MessageReader& reader) {
    // The key precedes the text in the message and has to be read first. The log gets its length,
    // not its content.
    const ByteView key = reader.ReadBytesAndSize();
    Log::Info("RecvPlayHistoryKey:{0}:{1}", key.size(), reader.ReadString());
}

void NetworkManager::FilledPlayers() {
    // A room that can be watched is only marked as filled, while a ranked or unwatchable one is
    // closed to newcomers. `NotFilledPlayers` takes back the mark but does not open a closed
    // match.
    if (AllowsSpectators(_gameMode) && _sessionType != eSessionType::RankMatch) {
        network().SetFilledRoom(true);
    } else {
        SetMatchOpened(false);
    }
    _filledOnce = true;
}

void NetworkManager::NotFilledPlayers() {
    if (AllowsSpectators(_gameMode)) {
        network().SetFilledRoom(false);
    }
}

// Null for an unknown id. The pointer leads into `basicProfiles`, so do not keep it past a
// removal, which erases the entry.
BasicProfile* NetworkManager::GetProfile(int id) {
    const auto found = basicProfiles.find(id);
    return found == basicProfiles.end() ? nullptr : &found->second;
}

bool NetworkManager::IsClientExists(int id) const { return id == _clientId || basicProfiles.contains(id); }

int NetworkManager::CurrentPlayerCount() const {
    int count = _localPlayerCount;
    for (const auto& [id, profile] : basicProfiles) {
        // This peer's players are already in the starting value, and its own profile would count
        // them again. With two here and two other clients of two each, the result is 6.
        if (id != _clientId) {
            count += profile.localPlayerCount;
        }
    }
    return count;
}

std::string NetworkManager::GetMembersNames(bool elsemine) const {
    std::string names;
    const char* separator = "";
    for (const auto& [id, profile] : basicProfiles) {
        if (!elsemine || id != _clientId) {
            names += separator + profile.GetName();
            separator = ",";
        }
    }
    return names;
}

int NetworkManager::GetPlatformMask() const {
    int mask = 0;
    for (const auto& [id, profile] : basicProfiles) {
        // Platforms 1 and 3 give 2 | 8, which is 10.
        mask |= profile.platformMask();
    }
    return mask;
}

}  // namespace zentrox
