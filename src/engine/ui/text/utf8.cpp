/*
 * Converts between UTF-8 bytes and code points. ReadUtf8 needs `position` to be inside the text
 * and consumes at least one byte, so DecodeUtf8 ends on malformed input too.
 */
#include "engine/ui/text/utf8.h"

#include <bit>

namespace zentrox {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCharacter = 0x10FFFF;

}  // namespace

char32_t ReadUtf8(std::string_view text, std::size_t& position) {
    const auto lead = static_cast<unsigned char>(text[position++]);
    // Leading one bits give the sequence length: 0 for ASCII, 2 to 4 for a lead byte, and 1 for a
    // stray continuation byte.
    const int length = std::countl_one(lead);
    if (length == 0) {
        return lead;
    }
    if (length == 1 || length > 4) {
        return kReplacement;
    }

    char32_t character = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        // The offending byte is not consumed, so the next call starts with it: E2 41 reads as
        // U+FFFD, then "A".
        if (position == text.size() || (text[position] & 0xC0) != 0x80) {
            return kReplacement;
        }
        character = character << 6 | (text[position++] & 0x3F);
    }
    return character <= kLastCharacter ? character : kReplacement;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string characters;
    for (std::size_t position = 0; position < text.size();) {
        characters += ReadUtf8(text, position);
    }
    return characters;
}

std::string EncodeUtf8(std::u32string_view characters) {
    std::string text;
    for (const char32_t character : characters) {
        if (character < 0x80) {
            text += static_cast<char>(character);
            continue;
        }
        const int trailing = character < 0x800 ? 1 : character < 0x10000 ? 2 : 3;
        // The cast keeps the low byte. For U+20AC, `trailing` is 2: E0 | 2 gives E2, then 82 and
        // AC follow.
        text += static_cast<char>(0xFF80 >> trailing | character >> 6 * trailing);
        for (int i = trailing - 1; i >= 0; --i) {
            text += static_cast<char>(0x80 | (character >> 6 * i & 0x3F));
        }
    }
    return text;
}

}  // namespace zentrox
