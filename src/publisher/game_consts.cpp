/*
 * Builds store and site addresses from PublisherSettings, with the platform chosen at compile
 * time.
 */
#include "publisher/game_consts.h"

#include "publisher/publisher_settings.h"

namespace zentrox::GameConsts {

using plexcore::PublisherSettings;

std::string BUNDLE_ID() { return PublisherSettings::Get().bundleId; }

std::string GAME_INFO_URL() {
    const PublisherSettings& settings = PublisherSettings::Get();
#if defined(__ANDROID__)
    // Without a store address the result is empty, not a bare path that a caller could take for an
    // address.
    return settings.storeUrl.empty() ? "" : settings.storeUrl + "/store/apps/details?id=" + settings.bundleId;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    return settings.iosStoreUrl + "/app/id" + settings.iosAppStoreId;
#else
    return settings.siteUrl;
#endif
}

std::string GAME_REVIEW_URL() {
    const PublisherSettings& settings = PublisherSettings::Get();
#if defined(__ANDROID__)
    // The market scheme is handled by the store app on the device, so storeUrl plays no part.
    return "market://details?id=" + settings.bundleId;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    return settings.iosStoreUrl + "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?id=" + settings.iosAppStoreId +
           "&pageNumber=0&sortOrdering=2&mt=8";
#else
    return settings.siteUrl;
#endif
}

}  // namespace zentrox::GameConsts
