/*
 * Static helpers for text and bytes. JSON reading strips byte-order marks and parses, and its
 * Base64 form decodes first. Base64 and MD5 go through OpenSSL, the CRC through a table. The
 * player id is read from the prefs, or made and saved there.
 */
#include "publisher/framework_utils.h"

#include <array>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "framework/prefs/player_prefs_wrapper.h"

namespace zentrox::plexcore {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUserIdKey = "player-uuid";

std::string Hex(std::span<const unsigned char> bytes) {
    static constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes) {
        // The high half comes first, so byte 0x2F gives "2f".
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

}  // namespace

std::string_view FrameworkUtils::TrimByteOrderMarks(std::string_view text) {
    // Loops because several marks may stand in a row.
    while (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    while (text.ends_with(kByteOrderMark)) {
        text.remove_suffix(kByteOrderMark.size());
    }
    return text;
}

Json FrameworkUtils::JsonDeserialize(std::string_view text) { return Json::Parse(TrimByteOrderMarks(text)); }

std::optional<Json> FrameworkUtils::JsonDeserializeWithBase64(std::string_view text) {
    // Marks are trimmed twice: here around the Base64 text, and in JsonDeserialize around the
    // decoded JSON.
    const std::optional<std::string> decoded = DecodeBase64(TrimByteOrderMarks(text));
    if (!decoded) {
        return std::nullopt;
    }
    try {
        return JsonDeserialize(*decoded);
    } catch (const DataError&) {
        return std::nullopt;
    }
}

std::string FrameworkUtils::EncodeBase64(std::string_view bytes) {
    // Three bytes become four characters, rounded up: 5 bytes need 4 * (7 / 3) = 8. The block
    // encoder also writes a closing NUL, which falls on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(written));
    return text;
}

std::optional<std::string> FrameworkUtils::DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string bytes(3 * (text.size() / 4), '\0');
    const int written =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (written < 0) {
        return std::nullopt;
    }
    // The block decoder counts the padding as zero bytes.
    size_t padding = 0;
    // "TQ==" decodes to 3 bytes, of which 2 are padding, so the single byte "M" is left.
    for (size_t at = text.size(); at > 0 && text[at - 1] == '=' && padding < 2; --at) {
        ++padding;
    }
    bytes.resize(static_cast<size_t>(written) - padding);
    return bytes;
}

uint32_t FrameworkUtils::Crc32(std::string_view bytes) {
    // Built on the first call and shared afterwards; each entry is the result of eight shifts of
    // one byte value.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t index = 0; index < 256; ++index) {
            uint32_t value = index;
            for (int bit = 0; bit < 8; ++bit) {
                value = (value & 1) ? 0xEDB88320u ^ (value >> 1) : value >> 1;
            }
            entries[index] = value;
        }
        return entries;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // The low byte of crc, mixed with the input, picks the entry; the other 24 bits move down.
        crc = table[(crc ^ static_cast<uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

std::string FrameworkUtils::Md5Hex(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr);
    // MD5 sets length to 16, so the unused rest of the buffer stays out of the text.
    return Hex(std::span(digest.data(), length));
}

std::string FrameworkUtils::GetRandomUserId() {
    if (PlayerPrefsWrapper::HasKey(kUserIdKey)) {
        std::string stored = PlayerPrefsWrapper::GetString(kUserIdKey);
        // An empty stored id counts as none, and a new one replaces it.
        if (!stored.empty()) {
            Log::Info("[FrameworkUtils]player id:{0}", stored);
            return stored;
        }
    }
    std::array<unsigned char, 16> guid{};
    RAND_bytes(guid.data(), static_cast<int>(guid.size()));
#if defined(__ANDROID__)
    const std::string_view prefix = "android";
#else
    const std::string_view prefix = "player";
#endif
    std::string id = std::string(prefix) + Hex(guid);
    // Saved before it is returned, so that later calls find the same id.
    PlayerPrefsWrapper::SetString(kUserIdKey, id);
    PlayerPrefsWrapper::DoSave();
    return id;
}

}  // namespace zentrox::plexcore
