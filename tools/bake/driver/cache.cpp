/*
 * Keeps each result as a folder named by its key, with one file per output. Keep fills a draft
 * folder beside the entries and renames it, Find reads an entry back and renews its time, and
 * Prune deletes by that time. In Find and Keep a failure means a miss or an entry not kept, never
 * an error for the caller.
 */
#include "bake/driver/cache.h"

#include <unistd.h>

#include <cstdlib>

#include "bake/files.h"

namespace zentrox::bake {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::days kLongestUnused{21};

/// An entry is a folder of files, each called this followed by the output's suffix.
constexpr std::string_view kFileStem = "asset";

}  // namespace

fs::path Cache::DefaultFolder() {
    if (const char* caches = std::getenv("XDG_CACHE_HOME"); caches && *caches) {
        return fs::path(caches) / "zentrox/bake";
    }
    const char* home = std::getenv("HOME");
    return home ? fs::path(home) / ".cache/zentrox/bake" : fs::path();
}

std::optional<std::vector<Output>> Cache::Find(const std::string& key) const {
    if (_folder.empty()) {
        return std::nullopt;
    }
    try {
        std::vector<Output> outputs;
        for (const std::string& file : ListFiles(_folder / key)) {
            // The stem is cut off to get the suffix back: `asset.bin` gives `.bin`.
            outputs.push_back({file.substr(kFileStem.size()), ReadBytes(_folder / key / file)});
        }
        // A missing entry ends here too, as ListFiles returns nothing for it.
        if (outputs.empty()) {
            return std::nullopt;
        }
        // Marks the entry as used, which is what Prune goes by.
        fs::last_write_time(_folder / key, fs::file_time_type::clock::now());
        return outputs;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void Cache::Keep(const std::string& key, const std::vector<Output>& outputs) const {
    if (_folder.empty()) {
        return;
    }
    // Renamed into place when complete, because other bakers may be reading, or keeping the same entry.
    const fs::path draft = _folder / (key + "-" + std::to_string(getpid()));
    try {
        for (const Output& output : outputs) {
            WriteBytes(draft / (std::string(kFileStem) + output.suffix), output.bytes);
        }
        // Fails if a filled entry is already there; that one then stays and the draft is deleted.
        fs::rename(draft, _folder / key);
    } catch (const std::exception&) {
        std::error_code ignored;
        fs::remove_all(draft, ignored);
    }
}

void Cache::Prune() const {
    std::error_code error;
    // With `error` passed, a missing folder gives an empty loop instead of an exception. Drafts
    // left by a baker that was stopped age and go like entries.
    for (const auto& entry : fs::directory_iterator(_folder, error)) {
        const auto lastUse = entry.last_write_time(error);
        if (!error && lastUse < fs::file_time_type::clock::now() - kLongestUnused) {
            fs::remove_all(entry, error);
        }
    }
}

}  // namespace zentrox::bake
