/*
 * Builds, sends and reads the profile that tells peers who plays on one client. `Write` and `Read`
 * must keep the same order of fields, since nothing in the message names them. Text from a peer is
 * cut and masked as it is read, so later users of the profile get the treated names.
 */
#include "net/session/basic_profile.h"

#include <algorithm>

#include "engine/ui/text/utf8.h"
#include "framework/settings/platform_mask.h"
#include "net/network_manager.h"
#include "online/account/accounts.h"

namespace zentrox {

namespace {

/// Stands on the wire for "no avatar".
constexpr std::string_view kNoAvatar = "dummy";

/// A name as a peer sent it, cut to its first characters, with a malformed byte read as a replacement character.
std::string ReceivedName(std::string_view sent) {
    // The cut counts characters, not bytes, so it cannot split one: 30 letters of two bytes each
    // become 25 letters in 50 bytes. Without the `min`, `resize` would pad a short name with null
    // characters.
    std::u32string characters = DecodeUtf8(sent);
    characters.resize(std::min(characters.size(), BasicProfile::kLongestName));
    return EncodeUtf8(characters);
}

}  // namespace

BasicProfile BasicProfile::WriteMine(MessageWriter& writer, const NetworkManager& manager) {
    BasicProfile profile;
    profile.localPlayerCount = manager.LocalPlayerCount();
    for (int player = 0; player < profile.localPlayerCount; ++player) {
        profile._name.push_back(NetworkManager::UserName(player));
        profile._avator.emplace_back(kNoAvatar);
    }
    profile.rankScore = Accounts::rankMatchScore();
    profile._dataId = PlatformMask::GetPlatform();

    profile.Write(writer);
    return profile;
}

void BasicProfile::Write(MessageWriter& writer) const {
    writer.WriteByte(static_cast<std::uint8_t>(_name.size()));
    for (std::size_t i = 0; i < _name.size(); ++i) {
        writer.WriteString(_name[i]);
        writer.WriteString(_avator.at(i));
    }
    writer.WriteInt32(rankScore);
    writer.WriteUInt64(_dataId);
}

void BasicProfile::Read(MessageReader& reader) {
    localPlayerCount = reader.ReadByte();
    // Cleared first, so that reading into a used profile does not append to its old players.
    _name.clear();
    _avator.clear();
    for (int player = 0; player < localPlayerCount; ++player) {
        _name.push_back(NetworkManager::MaskProfanityWords(ReceivedName(reader.ReadString())));
        const std::string avatar = reader.ReadString();
        _avator.push_back(avatar == kNoAvatar ? std::string() : avatar);
    }
    rankScore = reader.ReadInt32();
    _dataId = reader.ReadUInt64();
}

std::string BasicProfile::GetName() const {
    std::string text;
    for (std::size_t i = 0; i < _name.size(); ++i) {
        text += _name[i];
        // Only neighbours are compared: "A", "B", "B" gives "A,B", but "A", "B", "A" keeps all
        // three. The size test comes first and guards the access to `i + 1`.
        if (i + 1 == _name.size() || _name[i] == _name[i + 1]) {
            break;
        }
        if (!_name[i + 1].empty()) {
            text += ',';
        }
    }
    return text;
}

std::string BasicProfile::Info() const { return "playerCount:" + std::to_string(localPlayerCount) + "\n" + GetName(); }

// The mask keeps the shift within 0 to 31, whatever id a peer sent: 3 gives 8, and 33 gives 2.
int BasicProfile::platformMask() const { return static_cast<int>(1U << (_dataId & 31U)); }

}  // namespace zentrox
