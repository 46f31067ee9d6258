/*
 * Splits marked-up text into characters that each carry their own style. ParseRichText walks the
 * text once and offers whatever follows an opening bracket to ApplyTag, which adds a picture,
 * pushes a style, pops one, or refuses. A refused bracket becomes an ordinary character. StripTags
 * and PicturesByName run the same parser, so they agree with what is drawn about what counts as a
 * tag.
 */
#include "engine/ui/text/rich_text.h"

#include <algorithm>
#include <charconv>

#include "engine/ui/text/utf8.h"

namespace zentrox {
namespace {

// Unicode's object replacement character, so that a picture has a code for the wrapping rules to
// look at.
constexpr char32_t kPictureCharacter = 0xFFFC;
constexpr std::uint32_t kSmallestPercent = 10;
constexpr std::uint32_t kLargestPercent = 400;

/// What lies between `prefix` and `suffix`, when the tag has that form.
std::optional<std::string_view> Between(std::string_view tag, std::string_view prefix, std::string_view suffix) {
    // The length test also refuses an empty middle, and a tag so short that prefix and suffix
    // would overlap.
    if (tag.size() <= prefix.size() + suffix.size() || !tag.starts_with(prefix) || !tag.ends_with(suffix)) {
        return std::nullopt;
    }
    return tag.substr(prefix.size(), tag.size() - prefix.size() - suffix.size());
}

std::optional<std::uint32_t> ParseNumber(std::string_view digits, int base) {
    std::uint32_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto result = std::from_chars(digits.data(), end, value, base);
    // The whole string must be read: "80x", an empty string and a number too big for 32 bits all
    // give nothing.
    return result.ec == std::errc{} && result.ptr == end ? std::optional(value) : std::nullopt;
}

std::optional<std::uint32_t> ParseColor(std::string_view digits) {
    const auto value = ParseNumber(digits, 16);
    if (value && digits.size() == 6) {
        // Six digits get full opacity: ff8000 becomes 0xFF8000FF.
        return *value << 8 | 0xFF;
    }
    return digits.size() == 8 ? value : std::nullopt;
}

/// The style in force inside `tag`, when it is an opening tag.
std::optional<TextStyle> OpenStyle(std::string_view tag, TextStyle style) {
    if (tag == "b") {
        style.bold = true;
        return style;
    }
    if (const auto digits = Between(tag, "color=#", "")) {
        style.rgba = ParseColor(*digits);
        // A bad colour makes the whole tag unknown, so it is shown as text.
        return style.rgba ? std::optional(style) : std::nullopt;
    }
    if (const auto digits = Between(tag, "size=", "%")) {
        if (const auto percent = ParseNumber(*digits, 10)) {
            // The share replaces that of an enclosing tag and is not multiplied by it: 50% inside
            // 80% gives 0.5. A size of 5% is raised to 0.1.
            style.scale = static_cast<float>(std::clamp(*percent, kSmallestPercent, kLargestPercent)) / 100;
            return style;
        }
    }
    return std::nullopt;
}

/// Returns false when `tag` is none of ours.
bool ApplyTag(std::string_view tag, std::vector<TextStyle>& styles, std::vector<StyledCharacter>& characters) {
    if (const auto name = Between(tag, "sprite name=\"", "\"")) {
        characters.push_back({kPictureCharacter, styles.back(), std::string(*name)});
        return true;
    }
    if (tag == "/b" || tag == "/color" || tag == "/size") {
        // A closing tag ends the style opened last, whatever its name. The first style is never
        // popped, so styles.back() stays valid even with too many closing tags.
        if (styles.size() > 1) {
            styles.pop_back();
        }
        return true;
    }
    const auto style = OpenStyle(tag, styles.back());
    if (style) {
        styles.push_back(*style);
    }
    return style.has_value();
}

}  // namespace

std::vector<StyledCharacter> ParseRichText(std::string_view text) {
    std::vector<StyledCharacter> characters;
    std::vector<TextStyle> styles(1);
    for (std::size_t position = 0; position < text.size();) {
        const std::size_t close = text[position] == '<' ? text.find('>', position) : std::string_view::npos;
        if (close != std::string_view::npos &&
            ApplyTag(text.substr(position + 1, close - position - 1), styles, characters)) {
            position = close + 1;
        } else {
            // Only one character is taken here, so a real tag later on is still found, even when a
            // stray bracket came before it. The loop has no step of its own and relies on ReadUtf8
            // to move the position on.
            characters.push_back({ReadUtf8(text, position), styles.back(), {}});
        }
    }
    return characters;
}

std::vector<StyledCharacter> ParsePlainText(std::string_view text) {
    std::vector<StyledCharacter> characters;
    for (const char32_t code : DecodeUtf8(text)) {
        characters.push_back({code, {}, {}});
    }
    return characters;
}

std::string StripTags(std::string_view text) {
    std::u32string codes;
    for (const StyledCharacter& character : ParseRichText(text)) {
        if (character.sprite.empty()) {
            codes += character.code;
        }
    }
    return EncodeUtf8(codes);
}

std::string PicturesByName(std::string_view text) {
    std::string seen;
    for (const StyledCharacter& character : ParseRichText(text)) {
        seen += character.sprite.empty() ? EncodeUtf8({&character.code, 1}) : "[" + character.sprite + "]";
    }
    return seen;
}

}  // namespace zentrox
