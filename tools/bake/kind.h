#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "bake/recipe.h"

namespace zentrox::bake {

/// One asset to bake.
struct Job {
    std::string id;
    std::string kindSuffix;
    std::filesystem::path sourceFile;
    Recipe recipe;  ///< the expanded YAML; null for other sources
    std::filesystem::path outputFolder;
};

/// A baked file, named by the asset's id followed by `suffix` (".ogg", "_normal.png").
struct Output {
    std::string suffix;
    std::string bytes;
};

/// How one kind of source is baked. Register it from its own file:
///
///     const bool registered = RegisterKind({.suffix = ".sound.yaml", .bake = BakeSound, .code = {"sound"}});
struct Kind {
    std::string suffix;

    /// Called from several threads at once; reports a fault by throwing. A key of the recipe that it leaves unread is
    /// an error. The result may depend on nothing but the job's id, its source and `code`.
    std::vector<Output> (*bake)(const Job& job) = nullptr;

    /// The files and folders, relative to tools/bake, whose editing must bake this kind again.
    std::vector<std::string> code = {};

    /// Whether results are worth keeping in the cache that all checkouts share.
    bool isSlow = true;

    /// For kinds that load other assets from `Job::outputFolder`. They are baked last, one at a time on the main
    /// thread, and again whenever an asset that the recipe names, directly or through others, has changed.
    bool readsBakedAssets = false;
};

bool RegisterKind(Kind kind);

/// The kind of a file called `name` ("title.scene.yaml"), or null. Any `x.KIND.yaml` has one: by default, plain data.
const Kind* FindKind(const std::string& name);

}  // namespace zentrox::bake
