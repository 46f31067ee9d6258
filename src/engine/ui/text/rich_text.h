#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentrox {

/// What the tags around a character say about it.
struct TextStyle {
    std::optional<std::uint32_t> rgba;  ///< 0xRRGGBBAA; none keeps the text's own colour
    float scale = 1;
    bool bold = false;

    bool operator==(const TextStyle&) const = default;
};

/// One character of a text, or one inline picture.
struct StyledCharacter {
    char32_t code = 0;
    TextStyle style;
    std::string sprite;  ///< the picture's name; empty for a character
};

/// Reads `<color=#rrggbb[aa]>`, `<size=80%>`, `<b>`, their closing tags and `<sprite name="x">`.
/// Anything else in angle brackets is ordinary text.
std::vector<StyledCharacter> ParseRichText(std::string_view text);

/// Takes every character as it stands.
std::vector<StyledCharacter> ParsePlainText(std::string_view text);

/// The text as a player would read it out: no tags, no pictures.
std::string StripTags(std::string_view text);

/// The text as a player sees it: no tags, and each picture as its name in brackets, as a key cap reads "[X]".
std::string PicturesByName(std::string_view text);

}  // namespace zentrox
