/*
 * Reads the texts from a JSON file into a map by key and language, and looks them up with a
 * fallback. `Load` refuses a file with a gap that `Text` could not fill, so a lookup need not
 * report failure.
 */
#include "services/accounts/recovery_texts.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace zentrox::services {

RecoveryTexts RecoveryTexts::Load(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "recovery.data.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, a syntax error gives a discarded value, which ends in the same error as
    // a missing "texts".
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("texts") || !json["texts"].is_object()) {
        throw std::runtime_error(file.string() + " has no object \"texts\"");
    }
    RecoveryTexts texts;
    for (const auto& [key, languages] : json["texts"].items()) {
        if (!languages.is_object() || !languages.contains("en")) {
            throw std::runtime_error(file.string() + ": " + key + " has no English text");
        }
        for (const auto& [language, value] : languages.items()) {
            if (!value.is_string()) {
                throw std::runtime_error(file.string() + ": " + key + " in " + language + " is not a text");
            }
            texts.byKey[key][language] = value.get<std::string>();
        }
    }
    return texts;
}

// For a key that has only "en", asking for "de" gives the English text; an unknown key such as "X"
// gives "X".
std::string RecoveryTexts::Text(std::string_view key, std::string_view language) const {
    const auto found = byKey.find(key);
    if (found == byKey.end()) {
        return std::string(key);
    }
    for (const std::string& choice : {std::string(language), std::string("en")}) {
        if (const auto text = found->second.find(choice); text != found->second.end()) {
            return text->second;
        }
    }
    // Reached only for a key without English, which `Load` never lets in but code filling `byKey`
    // itself could.
    return std::string(key);
}

}  // namespace zentrox::services
