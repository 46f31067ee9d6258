#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/json.h"

namespace zentrox::plexcore {

/// The layer's routines for JSON, Base64, checksums and an anonymous player id.
class FrameworkUtils {
public:
    /// Parses, without the byte-order marks at either end. Throws a `DataError`.
    static Json JsonDeserialize(std::string_view text);
    /// Base64 of UTF-8 JSON; empty on any fault.
    static std::optional<Json> JsonDeserializeWithBase64(std::string_view text);
    static std::string JsonSerialize(const Json& value) { return value.Dump(); }
    static std::string JsonSerializeWithBase64(const Json& value) { return EncodeBase64(value.Dump()); }

    static std::string EncodeBase64(std::string_view bytes);
    /// Empty when the text is not Base64.
    static std::optional<std::string> DecodeBase64(std::string_view text);
    /// The CRC-32 of zip and PNG.
    static uint32_t Crc32(std::string_view bytes);
    /// 32 lower-case hexadecimal digits.
    static std::string Md5Hex(std::string_view bytes);

    /// A random id kept in the game's settings, made on first use.
    static std::string GetRandomUserId();

    /// Without the byte-order marks (U+FEFF) at either end.
    static std::string_view TrimByteOrderMarks(std::string_view text);
};

}  // namespace zentrox::plexcore
