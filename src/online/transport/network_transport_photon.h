#pragma once

#include <string>

namespace zentrox {

/// The transport over the realtime multiplayer service.
// TODO(online): the transport. Until it comes, there is no nickname to set.
class NetworkTransportPhoton {
public:
    /// The name that other players of the service see.
    static void SetUerName(const std::string& /*name*/) {}
};

}  // namespace zentrox
