#pragma once

#include "framework/singletons/singleton_scriptable_object.h"

namespace zentrox {

/// What is fixed when the game is built.
class BuiltinSettings : public Velquor::SingletonScriptableObject<BuiltinSettings> {
public:
    static BuiltinSettings* Instance() { return Load("BuiltinSettings"); }

    static int BuildVersion() { return Instance()->buildVersion; }
    /// Whether this build is at least that version.
    static bool BuildVersionCheck(int version) { return BuildVersion() >= version; }

    int buildVersion = 1;  ///< the version of the data, which peers and the account service compare
    std::string cipherPassword;
    std::string cipherSalt;
    std::string forumUrl;  ///< the invitation to the players' chat; empty when there is none
    std::string shopUrl;   ///< the game's store page, which the title news opens; empty when there is none

protected:
    void ListFields(FieldList& fields) override {
        fields.Add("buildVersion", buildVersion);
        fields.Add("cipherPassword", cipherPassword);
        fields.Add("cipherSalt", cipherSalt);
        fields.Add("forumUrl", forumUrl);
        fields.Add("shopUrl", shopUrl);
    }
};

/// The game's store page, as the build names it.
struct ShopInfo {
    /// Empty when the build names none.
    static const std::string& URL() { return BuiltinSettings::Instance()->shopUrl; }
};

}  // namespace zentrox
