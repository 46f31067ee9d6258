#pragma once

#include "framework/singletons/singleton_scriptable_object.h"

namespace zentrox::plexcore {

/// The publisher's addresses and ids, as the build carries them. An empty address turns its feature off.
class PublisherSettings : public Velquor::SingletonScriptableObject<PublisherSettings> {
public:
    static PublisherSettings& Get() { return *Load("PublisherSettings"); }

    std::string bundleId;
    std::string defaultChannelId;
    std::string feedUrl;        ///< the partner's feed, as http://HOST:PORT
    std::string siteUrl;        ///< the partner's site, the store page off the phone
    std::string legalPagesUrl;  ///< the partner's agreement and privacy pages
    std::string storeUrl;       ///< the phone store's app pages
    std::string iosStoreUrl;    ///< the other phone store's
    std::string iosAppStoreId;
    std::string patchPublicKey;  ///< PEM; patches must be signed with its private half
    float advertSeconds = 5;     ///< how long a rewarded advert plays before it counts as watched

protected:
    void ListFields(FieldList& fields) override {
        fields.Add("bundleId", bundleId);
        fields.Add("defaultChannelId", defaultChannelId);
        fields.Add("feedUrl", feedUrl);
        fields.Add("siteUrl", siteUrl);
        fields.Add("legalPagesUrl", legalPagesUrl);
        fields.Add("storeUrl", storeUrl);
        fields.Add("iosStoreUrl", iosStoreUrl);
        fields.Add("iosAppStoreId", iosAppStoreId);
        fields.Add("patchPublicKey", patchPublicKey);
        fields.Add("advertSeconds", advertSeconds);
    }
};

}  // namespace zentrox::plexcore
