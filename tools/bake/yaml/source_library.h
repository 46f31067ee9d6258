#pragma once

#include <filesystem>
#include <map>
#include <mutex>

#include "bake/yaml/source_tree.h"

namespace zentrox::bake {

/// The files of a content folder, each parsed at most once. Safe to use from several threads.
class SourceLibrary {
public:
    explicit SourceLibrary(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return _folder; }

    /// Sorted paths, relative to the folder.
    const std::vector<std::string>& files() const { return _files; }

    /// The file that `include: id` means: a part, else one with `preferredSuffix`, else the only YAML file of that id.
    /// The id may also carry its kind ("props/crate.model"). Empty when there is none.
    std::string FindInclude(const std::string& id, const std::string& preferredSuffix) const;

    /// The file's stamp from before anything was read, so that an edit during the run is noticed by the next.
    std::string StampOf(const std::string& file) const;

    const SourceNode& Parse(const std::string& file);

private:
    std::filesystem::path _folder;
    std::vector<std::string> _files;
    std::map<std::string, std::string> _stamps;
    std::mutex _mutex;
    std::map<std::string, SourceNode> _parsed;
};

/// A path without its suffixes: "stages/pier.scene.yaml" gives "stages/pier".
std::string IdOf(const std::string& file);

}  // namespace zentrox::bake
