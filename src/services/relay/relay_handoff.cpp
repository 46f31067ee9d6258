// The rooms that one thread of the relay hands to another: claimed on the first, made on the other when their
// creator arrives there, and released when it never does.

#include "services/relay/relay_core.h"
#include "services/relay/relay_state.h"

namespace zentrox::services::relay {

void RelayCore::HandOver(Peer& peer, Request request, const std::string& address, HandedRoom handed) {
    DirectoryRoom entry{.gameVersion = handed.gameVersion,
                        .region = handed.region,
                        .lobby = handed.lobby,
                        .listing = {.name = handed.name,
                                    .maxPlayers = handed.options.maxPlayers,
                                    .open = false,  // until its creator has made it
                                    .hasPassword = !handed.options.password.empty()},
                        .relayAddress = address};
    bool claimed = false;
    if (!AskDirectory([&](RoomDirectory& directory) { claimed = directory.Claim(entry); })) {
        Fail(peer, request, Failure::Unavailable, "the room directory cannot be reached");
        return;
    }
    if (!claimed) {
        Fail(peer, request, Failure::NameTaken, "a room of that name exists");
        return;
    }
    const std::string name = handed.name;
    _options.handOff->Hand(address, std::move(handed));
    Send(peer, MessageWriter(static_cast<uint8_t>(Notice::Moved)).Text(address).Text(name));
    // The client leaves for the room's thread; this link asks for nothing more, so that it claims one name at most.
    peer.refused = true;
    _output.Disconnect(peer.id);
}

void RelayCore::TakeHandedRooms(double now) {
    if (!_options.handOff) {
        return;
    }
    for (HandedRoom& room : _options.handOff->Take()) {
        Key key{room.gameVersion, room.region, room.name};
        _handed.insert_or_assign(std::move(key), std::pair{std::move(room), now + _options.handOffSeconds});
    }
    for (auto it = _handed.begin(); it != _handed.end();) {
        if (it->second.second > now) {
            ++it;
            continue;
        }
        // Its creator never came.
        AskDirectory([&](RoomDirectory& directory) {
            directory.Release(std::get<0>(it->first), std::get<1>(it->first), std::get<2>(it->first));
        });
        _options.handOff->Count(-1);
        it = _handed.erase(it);
    }
}

bool RelayCore::MakeHandedRoom(Peer& peer, const std::string& name) {
    const auto found = _handed.find(Key{peer.gameVersion, peer.region, name});
    if (found == _handed.end() || found->second.first.creator != peer.userId) {
        return false;
    }
    HandedRoom handed = std::move(found->second.first);
    _handed.erase(found);
    // Its name is claimed already, and counted where `Place` weighs it.
    auto room = NewRoom({handed.gameVersion, handed.region, std::move(handed.name)}, handed.lobby, peer.userId,
                        std::move(handed.options));
    Enter(peer, Keep(std::move(room)), true);
    return true;
}

}  // namespace zentrox::services::relay
