#pragma once

namespace zentrox {

/// Peers that can play in one session; their client ids are 0 to MAX_CLIENT - 1.
inline constexpr int MAX_CLIENT = 4;
inline constexpr int kHostClientId = 0;
inline constexpr int kSpectatorClientId = 255;

/// Network ids below this one are players' creatures.
inline constexpr int NETWORK_ID_ENEMY = 50;
inline constexpr int NETWORK_ENEMY_MAX = 50;
inline constexpr int NETWORK_ID_GADGET_OBJECTS = 100;
inline constexpr int NETWORK_ID_PHYSICS_OBJECTS = 300;
inline constexpr int NETWORK_ID_STAGE_SINGLE_OBJECT = 999;

/// One of the players that a peer brings into a session.
struct ClientAndLocalId {
    int client = 0;
    int localIndex = 0;

    bool operator==(const ClientAndLocalId&) const = default;
};

}  // namespace zentrox
