#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zentrox {

class MessageReader;
class MessageWriter;
class NetworkManager;

/// What the other peers know of one client and the players it brings.
struct BasicProfile {
    /// The most characters of a name that a peer sends which are kept: the longest display name the account service
    /// gives, so that a name sent by hand fits where names are shown.
    static constexpr std::size_t kLongestName = 25;

    /// Writes this peer's own profile and returns it.
    static BasicProfile WriteMine(MessageWriter& writer, const NetworkManager& manager);

    void Write(MessageWriter& writer) const;
    void Read(MessageReader& reader);

    /// The players' names with commas between them, up to the first that is repeated.
    std::string GetName() const;
    std::string Info() const;
    int platformMask() const;

    int localPlayerCount = 0;
    std::vector<std::string> _name;    ///< one for each player
    std::vector<std::string> _avator;  ///< one for each player; empty when there is none
    bool battleReady = false;          ///< kept by the match protocol, never sent
    std::int32_t rankScore = 0;
    std::uint64_t _dataId = 0;  ///< the client's platform
};

}  // namespace zentrox
