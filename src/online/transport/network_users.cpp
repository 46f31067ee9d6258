/*
 * Holds a list of id and nickname pairs in memory and turns it into JSON text and back. ToJson
 * writes the entries in list order and FromJson rebuilds that order. Lookups and additions both
 * scan the vector linearly by id.
 */
#include "online/transport/network_users.h"

#include <algorithm>
#include <set>

#include "engine/core/json.h"
#include "net/network_manager.h"

namespace zentrox {

std::string NetworkUsers::ToJson() const {
    Json::Array list;
    for (const NetworkUser& user : users) {
        list.push_back(Json(Json::Object{{"userId", user.userId}, {"nickName", user.nickName}}));
    }
    return Json(Json::Object{{"users", std::move(list)}}).Dump();
}

std::optional<NetworkUsers> NetworkUsers::FromJson(std::string_view text) {
    try {
        const Json json = Json::Parse(text);
        NetworkUsers read;
        for (const Json& entry : json["users"].AsArray()) {
            const Json* id = entry.Find("userId");
            const Json* name = entry.Find("nickName");
            if (id && id->isString() && !id->AsString().empty()) {
                // A missing or non-text nickname becomes empty text, so the user is kept on the id
                // alone.
                read.users.push_back({id->AsString(), name && name->isString() ? name->AsString() : ""});
            }
        }
        return read;
    } catch (const DataError&) {
        return std::nullopt;
    }
}

std::string NetworkUsers::GetNickName(const std::string& userId) const {
    const auto found = std::ranges::find(users, userId, &NetworkUser::userId);
    // Masking happens on the way out; the stored nickname, and so the JSON, keeps the raw text.
    return found == users.end() ? "" : NetworkManager::MaskProfanityWords(found->nickName);
}

bool NetworkUsers::Contains(const std::string& userId) const {
    return std::ranges::find(users, userId, &NetworkUser::userId) != users.end();
}

void NetworkUsers::AddUsers(const std::vector<NetworkUser>& added) {
    for (const NetworkUser& user : added) {
        // The check sees entries appended earlier in this loop, so an id repeated within `added`
        // goes in once.
        if (!Contains(user.userId)) {
            users.push_back({user.userId, user.nickName});
        }
    }
}

void NetworkUsers::RemoveDeplicate(const std::string& ownId) {
    std::set<std::string> seen;
    // Own "a" with ids a, b, c, b leaves b, c: insert reports false for the second b.
    std::erase_if(users,
                  [&](const NetworkUser& user) { return user.userId == ownId || !seen.insert(user.userId).second; });
}

}  // namespace zentrox
