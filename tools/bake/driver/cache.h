#pragma once

#include <filesystem>
#include <optional>

#include "bake/kind.h"

namespace zentrox::bake {

/// Slow results, filed under the key of everything they were made from, and shared by all of a user's checkouts.
/// It is only a short cut: when its folder is empty or unusable, nothing is found and nothing is kept.
class Cache {
public:
    explicit Cache(std::filesystem::path folder) : _folder(std::move(folder)) {}

    /// `$XDG_CACHE_HOME/zentrox/bake`, or the same under `~/.cache`.
    static std::filesystem::path DefaultFolder();

    std::optional<std::vector<Output>> Find(const std::string& key) const;
    void Keep(const std::string& key, const std::vector<Output>& outputs) const;

    /// Drops the entries that nobody has used for some weeks.
    void Prune() const;

private:
    std::filesystem::path _folder;
};

}  // namespace zentrox::bake
