/*
 * Lists the sources of a folder once, resolves include ids to file names and caches parsed trees
 * for several threads. The constructor records the files and their stamps, which the lookups then
 * use without touching the disk; Parse reads a file when it is first asked for.
 */
#include "bake/yaml/source_library.h"

#include <algorithm>

#include <fmt/format.h>

#include "bake/files.h"

namespace zentrox::bake {

// Cuts at the first dot after the last slash: "a.b/lamp.part.yaml" gives "a.b/lamp". Without a
// slash, npos + 1 wraps to 0.
std::string IdOf(const std::string& file) { return file.substr(0, file.find('.', file.rfind('/') + 1)); }

SourceLibrary::SourceLibrary(std::filesystem::path folder) : _folder(std::move(folder)), _files(ListFiles(_folder)) {
    for (const std::string& file : _files) {
        _stamps[file] = FileStamp(_folder / file);
    }
}

std::string SourceLibrary::StampOf(const std::string& file) const {
    const auto found = _stamps.find(file);
    return found == _stamps.end() ? "" : found->second;
}

std::string SourceLibrary::FindInclude(const std::string& id, const std::string& preferredSuffix) const {
    for (const std::string& file : {id + ".part.yaml", id + preferredSuffix}) {
        // Relies on `_files` being sorted, as does the prefix search below.
        if (std::ranges::binary_search(_files, file)) {
            return file;
        }
    }

    std::string match;
    const std::string prefix = id + ".";
    for (auto file = std::ranges::lower_bound(_files, prefix); file != _files.end() && file->starts_with(prefix);
         ++file) {
        if (!file->ends_with(".yaml")) {
            continue;
        }
        if (!match.empty()) {
            throw BakeError(fmt::format("'{}' could be {} or {}: add the kind to the id", id, match, *file));
        }
        match = *file;
    }
    // Empty if nothing matched.
    return match;
}

const SourceNode& SourceLibrary::Parse(const std::string& file) {
    std::unique_lock lock(_mutex);
    if (const auto found = _parsed.find(file); found != _parsed.end()) {
        return found->second;
    }
    // Unlocked while reading, so that other files can be parsed meanwhile. If two threads parse
    // the same file, emplace keeps the first tree.
    lock.unlock();
    SourceNode tree = ParseSource(ReadBytes(_folder / file), (_folder / file).string());
    lock.lock();
    return _parsed.emplace(file, std::move(tree)).first->second;
}

}  // namespace zentrox::bake
