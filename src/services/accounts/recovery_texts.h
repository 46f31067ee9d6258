#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace zentrox::services {

/// The texts of the recovery mail and of its page, by key and language.
struct RecoveryTexts {
    std::map<std::string, std::map<std::string, std::string>, std::less<>> byKey;  ///< key -> language -> text

    /// Reads recovery.data.json of the baked server content; throws `std::runtime_error` naming the file and what
    /// is wrong with it. Every text needs its English form.
    static RecoveryTexts Load(const std::filesystem::path& folder);

    /// The text in `language`, else in English, else the key itself.
    std::string Text(std::string_view key, std::string_view language) const;
};

}  // namespace zentrox::services
