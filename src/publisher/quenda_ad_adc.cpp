/*
 * Builds the partner feed's address, fetches JSON or pictures over HTTP and turns the answers into
 * records. FetchQuendaAdcInfo runs the whole path: FeedAddress, then HTTPReqJson with TrimJson on
 * the body, then WebAdInfo::FromJson. HTTPFetchTexture fetches a single picture in a similar way,
 * and ParseHtml reads a page's anchors into the same kind of record. The state they share is
 * commandLineFeed, which must be set before an address is built to have an effect on it.
 */
#include "publisher/quenda_ad_adc.h"

#include "engine/core/format.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/time.h"
#include "publisher/framework_utils.h"
#include "publisher/http_get.h"
#include "publisher/publisher_settings.h"

namespace zentrox::plexcore {
namespace {

// Percent-encodes a query value byte by byte. A space, byte 0x20, becomes %20, as 0x20 >> 4 is 2
// and 0x20 & 15 is 0. A UTF-8 letter of two bytes gives two such triples.
std::string Encode(std::string_view text) {
    static constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string encoded;
    for (const char character : text) {
        // char may be signed, and std::isalnum is undefined for negative values other than EOF.
        // The cast also keeps byte >> 4 between 0 and 15, inside kDigits.
        const auto byte = static_cast<unsigned char>(character);
        if (std::isalnum(byte) || character == '-' || character == '_' || character == '.' || character == '~') {
            encoded += character;
        } else {
            encoded += '%';
            encoded += kDigits[byte >> 4];
            encoded += kDigits[byte & 15];
        }
    }
    return encoded;
}

// Lets the feed write a whole number where text is expected: 3 and "3" both give "3". A missing
// key and an explicit null both give the fallback.
std::string ReadText(const Json& json, std::string_view key, std::string fallback) {
    const Json* value = json.Find(key);
    if (!value || value->isNull()) {
        return fallback;
    }
    if (value->isInt()) {
        return std::to_string(value->AsInt());
    }
    return value->AsString();
}

}  // namespace

WebAdInfo WebAdInfo::FromJson(std::string_view text) {
    const Json json = FrameworkUtils::JsonDeserialize(text);
    WebAdInfo info;
    for (const Json& item : json["Items"].AsArray()) {
        // Tested before the item is read, so a thirteenth item ends the loop without being looked
        // at.
        if (info.Items.size() == QuendaAdAdc::kMaxItems) {
            break;
        }
        info.Items.push_back({.Link = ReadText(item, "Link", ""), .Image = ReadText(item, "Image", "")});
    }
    // The field's own default goes in as the fallback, so a missing key leaves it as it was.
    info.Layout = ReadText(json, "Layout", info.Layout);
    info.cfg_show_rate = ReadText(json, "cfg_show_rate", info.cfg_show_rate);
    info.inst_interval = ReadText(json, "inst_interval", info.inst_interval);
    return info;
}

WebAdInfo QuendaAdMsgParser::ParseJson(std::string_view text) {
    // The brace must be the very first character; even a space before it gives the empty record.
    return text.starts_with('{') ? WebAdInfo::FromJson(text) : WebAdInfo{};
}

WebAdInfo QuendaAdMsgParser::ParseHtml(std::string_view text) {
    // Line breaks go first, so an attribute's value that is split over two lines is read as one
    // piece.
    const std::string flat = ReplaceAll(ReplaceAll(std::string(text), "\r", ""), "\n", "");
    // Finds a quoted attribute inside one anchor, and gives "" when it begins or ends beyond it.
    // With href at 3, the value starts at 3 + 4 + 2 = 9, past the equals sign and the quote; a
    // closing quote at 13 then gives four characters.
    const auto attribute = [&](size_t from, size_t to, std::string_view name) -> std::string {
        const size_t at = flat.find(std::string(name) + "=\"", from);
        if (at == std::string::npos || at >= to) {
            return {};
        }
        const size_t start = at + name.size() + 2;
        const size_t end = flat.find('"', start);
        return end == std::string::npos || end > to ? std::string() : flat.substr(start, end - start);
    };
    WebAdInfo info;
    for (size_t open = flat.find("<a "); open != std::string::npos; open = flat.find("<a ", open + 1)) {
        const size_t close = flat.find("</a>", open);
        // An anchor that is not closed ends the scan, and the items found before it are kept.
        if (close == std::string::npos) {
            break;
        }
        std::string link = attribute(open, close, "href");
        std::string image = attribute(open, close, "src");
        // An anchor needs both a link and a picture, so plain text links are passed over. The link
        // stays as written, while the picture's path is put behind siteUrl.
        if (!link.empty() && !image.empty() && info.Items.size() < QuendaAdAdc::kMaxItems) {
            info.Items.push_back({std::move(link), PublisherSettings::Get().siteUrl + image});
        }
    }
    return info;
}

std::optional<std::string> QuendaAdAdc::TrimJson(std::string_view text) {
    while (!text.empty() && std::string_view("\r\n ;,").find(text.back()) != std::string_view::npos) {
        text.remove_suffix(1);
    }
    // Looks at the outer braces alone; whether the text between them parses shows in FromJson. An
    // object followed by a semicolon and a line break passes, and an empty text gives nullopt.
    if (text.starts_with('{') && text.ends_with('}')) {
        return std::string(text);
    }
    return std::nullopt;
}

void QuendaAdAdc::HTTPReqJson(const std::string& url, Ref<Component> owner, std::function<void(std::string)> onSuccess,
                              Failure onFailed) {
    HttpGet(url, {.largest = kMaxTextBytes, .connectSeconds = kTimeoutSeconds, .totalSeconds = kTimeoutSeconds}, owner,
            [onSuccess = std::move(onSuccess), onFailed = std::move(onFailed)](HttpOutcome got) {
                // The request's own failure is tested first, then the status, then the body, so a
                // server's error page is reported by its status and not as broken JSON.
                if (!got.failure.empty()) {
                    Log::Warning("{0}", got.failure);
                    onFailed(got.failure);
                } else if (got.status < 200 || got.status >= 300) {
                    onFailed(Format("Request Finished Successfully, but the server sent an error. Status Code: {0}",
                                    got.status));
                } else if (std::optional<std::string> json = TrimJson(got.body)) {
                    onSuccess(std::move(*json));
                } else {
                    onFailed("not a valid json");
                }
            });
}

void QuendaAdAdc::HTTPFetchTexture(const std::string& url, Ref<Component> owner, std::function<void(Picture)> onSuccess,
                                   Failure onFailed) {
    HttpGet(url, {.largest = kMaxPictureBytes, .connectSeconds = kTimeoutSeconds, .totalSeconds = kTimeoutSeconds},
            owner, [onSuccess = std::move(onSuccess), onFailed = std::move(onFailed)](HttpOutcome got) {
                if (!got.failure.empty()) {
                    Log::Warning("{0}", got.failure);
                    onFailed(got.failure);
                    return;
                }
                if (got.status < 200 || got.status >= 300) {
                    onFailed(Format("Status Code: {0}", got.status));
                    return;
                }
                const auto* bytes = reinterpret_cast<const uint8_t*>(got.body.data());
                // The bytes decide here: a web page sent with status 200 is meant to end as "not a
                // picture".
                if (std::optional<Picture> picture = Picture::Decode(std::span(bytes, got.body.size()))) {
                    onSuccess(std::move(*picture));
                } else {
                    onFailed("not a picture");
                }
            });
}

std::string QuendaAdAdc::PlatformKey() {
#if defined(__APPLE__) && TARGET_OS_IPHONE
    return "ios";
#else
    // Desktop builds give this answer too, so they ask the feed as that phone would.
    return "android";
#endif
}

std::string QuendaAdAdc::FeedAddress(const std::vector<std::pair<std::string, std::string>>& query) {
    std::string base = commandLineFeed.empty() ? PublisherSettings::Get().feedUrl : commandLineFeed;
    if (base.empty()) {
        return {};
    }
    // HOST:PORT and HOST:PORT/ must give the same address, without a doubled slash before "ads".
    while (base.ends_with('/')) {
        base.pop_back();
    }
    std::string address = base + "/ads/";
    // A question mark leads the first pair and an ampersand each later one. The values are encoded
    // but the keys are not, so keys must be plain: p with "android" and c with "x y" give
    // ?p=android&c=x%20y.
    char separator = '?';
    for (const auto& [key, value] : query) {
        address += separator + key + "=" + Encode(value);
        separator = '&';
    }
    return address;
}

void QuendaAdAdc::FetchQuendaAdcInfo(const std::string& bundleId, const std::string& channelId, Ref<Component> owner,
                                     std::function<void(const WebAdInfo&)> onSuccess, Failure onFailed) {
    const std::string address = FeedAddress({{"p", PlatformKey()}, {"b", bundleId}, {"f", "json"}, {"c", channelId}});
    // No request is made in this case, and onFailed runs before this call returns.
    if (address.empty()) {
        onFailed("no partner feed");
        return;
    }
    HTTPReqJson(
        address, owner,
        [onSuccess, onFailed](const std::string& text) {
            // TrimJson lets through text that merely has its outer braces, so parsing can still
            // throw; the catch turns that into onFailed.
            try {
                onSuccess(WebAdInfo::FromJson(text));
            } catch (const DataError& error) {
                onFailed(error.what());
            }
        },
        onFailed);
}

}  // namespace zentrox::plexcore
