#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/picture.h"
#include "engine/scene/component.h"

namespace zentrox::plexcore {

/// The partner feed's answer.
struct WebAdInfo {
    struct AdItem {
        std::string Link;   ///< opened on a click
        std::string Image;  ///< the picture's address
    };

    std::vector<AdItem> Items;
    std::string Layout = "layout_normal";
    std::string cfg_show_rate = "0";  ///< interstitials: shown one time in this many
    std::string inst_interval = "0";  ///< interstitials: seconds between them

    /// Throws a `DataError` for text that is not such a record.
    static WebAdInfo FromJson(std::string_view text);
};

/// Turns feed texts into records.
class QuendaAdMsgParser {
public:
    /// An empty record unless the text is a JSON object; throws a `DataError` for a broken one.
    static WebAdInfo ParseJson(std::string_view text);
    /// The links and pictures of a page's anchors, the pictures below the partner's site.
    static WebAdInfo ParseHtml(std::string_view text);
};

/// The partner feed's HTTP client: GET without caching, two seconds to connect and two for the whole request. The
/// answer reaches the owner on the main thread, and none comes once the owner has gone.
class QuendaAdAdc {
public:
    using Failure = std::function<void(const std::string&)>;

    static constexpr int kTimeoutSeconds = 2;
    /// Larger answers are refused.
    static constexpr size_t kMaxTextBytes = 256 << 10;
    static constexpr size_t kMaxPictureBytes = 4 << 20;
    /// Feeds list at most this many items.
    static constexpr size_t kMaxItems = 12;

    /// A JSON object, without the separators that may trail it.
    static void HTTPReqJson(const std::string& url, Ref<Component> owner, std::function<void(std::string)> onSuccess,
                            Failure onFailed);
    static void HTTPFetchTexture(const std::string& url, Ref<Component> owner, std::function<void(Picture)> onSuccess,
                                 Failure onFailed);
    static void FetchQuendaAdcInfo(const std::string& bundleId, const std::string& channelId, Ref<Component> owner,
                                   std::function<void(const WebAdInfo&)> onSuccess, Failure onFailed);

    /// The feed's address for a query, or empty when the build names no feed.
    static std::string FeedAddress(const std::vector<std::pair<std::string, std::string>>& query);
    /// "ios" on that phone, else "android".
    static std::string PlatformKey();
    /// The address that the command line gives, in place of the settings'.
    static inline std::string commandLineFeed;

    /// Trims the separators that may trail a JSON text; empty when it is not an object then.
    static std::optional<std::string> TrimJson(std::string_view text);
};

}  // namespace zentrox::plexcore
