/*
 * Finds the face for a character by trying a font's files in order of preference. FaceFor asks
 * Open for each file, and Open keeps what it has loaded in a map that lasts for the run.
 * SetLanguage merely moves an index, which later lookups in the CJK collection use; text already
 * built has to compare region() to learn that its faces are out of date.
 */
#include "engine/ui/text/font.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "engine/ui/text/typeface.h"

namespace zentrox {
namespace {

constexpr std::string_view kFontFolder = "/usr/share/fonts";

/// The languages of the CJK collection's faces, in the file's order.
constexpr std::array<std::string_view, 4> kCjkLanguages = {"ja", "ko", "zh-Hans", "zh-Hant"};

using FallbackChain = std::array<std::string_view, 5>;

constexpr FallbackChain kBodyFiles = {
    "truetype/noto/NotoSans-Regular.ttf",        "opentype/noto/NotoSansCJK-Regular.ttc",
    "truetype/noto/NotoSansSymbols-Regular.ttf", "truetype/noto/NotoSansSymbols2-Regular.ttf",
    "truetype/noto/NotoSansMath-Regular.ttf",
};
constexpr FallbackChain kBoldFiles = {
    "truetype/noto/NotoSans-Bold.ttf",        "opentype/noto/NotoSansCJK-Bold.ttc",
    "truetype/noto/NotoSansSymbols-Bold.ttf", "truetype/noto/NotoSansSymbols2-Regular.ttf",
    "truetype/noto/NotoSansMath-Regular.ttf",
};
constexpr FallbackChain kDisplayFiles = {
    "truetype/noto/NotoSansDisplay-BoldItalic.ttf", "opentype/noto/NotoSansCJK-Bold.ttc",
    "truetype/noto/NotoSansSymbols-Bold.ttf",       "truetype/noto/NotoSansSymbols2-Regular.ttf",
    "truetype/noto/NotoSansMath-Regular.ttf",
};

int cjkFaceIndex = 0;

const FallbackChain& FilesOf(Font font) {
    return font == Font::Body ? kBodyFiles : font == Font::Bold ? kBoldFiles : kDisplayFiles;
}

/// Faces are opened when a character first needs them, and stay open.
const Typeface& Open(std::string_view file) {
    // A map doesn't move its elements, so references handed out stay good as more faces open. The
    // glyph atlas relies on this, as it uses a face's address as a key.
    static std::map<std::pair<std::string_view, int>, Typeface> faces;

    // Other files keep index 0, so a change of language doesn't open them a second time.
    const std::pair key(file, file.ends_with(".ttc") ? cjkFaceIndex : 0);
    if (const auto found = faces.find(key); found != faces.end()) {
        return found->second;
    }
    return faces.try_emplace(key, std::filesystem::path(kFontFolder) / file, key.second).first->second;
}

}  // namespace

void Fonts::SetLanguage(std::string_view tag) {
    const auto found = std::ranges::find(kCjkLanguages, tag);
    // "zh-Hans" is third in the list and gives 2.
    cjkFaceIndex = found == kCjkLanguages.end() ? 0 : static_cast<int>(found - kCjkLanguages.begin());
}

int Fonts::region() { return cjkFaceIndex; }

const Typeface& Fonts::FaceFor(Font font, char32_t character) {
    for (const std::string_view file : FilesOf(font)) {
        if (const Typeface& face = Open(file); face.Has(character)) {
            return face;
        }
    }
    // Shaping with a face that lacks the character yields glyph 0, which ShapedText records as
    // missing.
    return Open(FilesOf(font).front());
}

}  // namespace zentrox
