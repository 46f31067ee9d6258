#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/transport/match_info.h"

namespace zentrox {

/// The users this device follows, kept as JSON in the global preferences.
struct NetworkUsers {
    std::vector<NetworkUser> users;

    /// The stored form: {"users": [{"userId", "nickName"}, ...]}.
    std::string ToJson() const;
    /// None for text that is not that form; entries without a text id are skipped.
    static std::optional<NetworkUsers> FromJson(std::string_view text);

    /// The nickname of the first entry with that id, masked; empty when there is none.
    std::string GetNickName(const std::string& userId) const;
    /// Appends, in order, each user whose id is not in the list yet.
    void AddUsers(const std::vector<NetworkUser>& added);
    /// Keeps the first entry of each id, and none of `ownId`.
    void RemoveDeplicate(const std::string& ownId);
    bool Contains(const std::string& userId) const;
};

}  // namespace zentrox
