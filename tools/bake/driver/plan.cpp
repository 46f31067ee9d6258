/*
 * Turns one source file into the list of assets it defines. A YAML source is expanded and, if it
 * has an `assets` map, split into one asset per entry; any other file is one asset with an empty
 * recipe. Each asset gets a fingerprint and the ids it may refer to, from which the baker makes
 * its keys. The stamps of all files used are recorded, so that a later run can tell whether the
 * plan still holds.
 */
#include "bake/driver/plan.h"

#include <fmt/format.h>

#include "bake/files.h"
#include "bake/kind.h"
#include "bake/yaml/expander.h"
#include "bake/yaml/functions.h"

namespace zentrox::bake {
namespace {

constexpr std::string_view kMixedSuffix = ".assets.yaml";

void CollectMentions(const Value& value, std::set<std::string>& mentions) {
    if (value.is_structured()) {
        for (const Value& child : value) {
            CollectMentions(child, mentions);
        }
    } else if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        // A guess by shape, which may take in texts that are no ids. Whatever stands before the
        // first colon is cut: `mesh:props/crate` gives `props/crate`. Without a colon, npos + 1
        // wraps to 0 and the whole text is taken.
        if (text.find('/') != std::string::npos && text.find(' ') == std::string::npos) {
            mentions.insert(text.substr(text.find(':') + 1));
        }
    }
}

// Removes the key as well, so that it is neither part of the recipe nor of its fingerprint. Gives
// null if there is none.
Value TakeKey(Value& map, const std::string& key) {
    if (!map.contains(key)) {
        return {};
    }
    Value value = std::move(map[key]);
    map.erase(key);
    return value;
}

/// `name` is the asset's id followed by its kind's suffix.
PlannedAsset PlanAsset(const std::string& name, Value recipe) {
    PlannedAsset asset;
    asset.id = IdOf(name);
    asset.kindSuffix = name.substr(asset.id.size());

    const std::string stem = asset.id.substr(asset.id.rfind('/') + 1);
    const Value bundle = TakeKey(recipe, "bundle");
    // A scene that names no bundle gets one of its own: `levels/cave.scene.yaml` goes into `cave`.
    asset.bundle = bundle.is_null() && asset.kindSuffix == ".scene.yaml" ? stem : ToText(bundle);
    const Value nameInBundle = asset.bundle.empty() ? Value() : TakeKey(recipe, "asset");
    asset.nameInBundle = nameInBundle.is_null() ? stem : ToText(nameInBundle);

    asset.recipe = recipe.is_null() ? Value::object() : std::move(recipe);
    // Taken after the bundle's keys are gone, so moving an asset to another bundle changes the
    // manifest without baking it again.
    asset.sourceFingerprint = Fingerprint(asset.recipe.dump());
    CollectMentions(asset.recipe, asset.mentions);
    return asset;
}

/// The keys beside `assets` are shared by all of them.
std::vector<PlannedAsset> SplitAssets(const std::string& file, Value shared) {
    const std::string id = IdOf(file);
    const bool isMixed = file.ends_with(kMixedSuffix);
    Value recipes = TakeKey(shared, "assets");

    std::vector<PlannedAsset> assets;
    for (auto& entry : recipes.items()) {
        Value recipe = shared;
        MergeOver(recipe, std::move(entry.value()));
        // In a mixed source the entry names its kind: `crate.data` in `props.assets.yaml` becomes
        // `props/crate.data.yaml`. Elsewhere the file does: `crate` in `props.data.yaml` gives the
        // same name.
        const std::string name = id + "/" + entry.key() + (isMixed ? ".yaml" : file.substr(id.size()));
        assets.push_back(PlanAsset(name, std::move(recipe)));
    }
    return assets;
}

}  // namespace

SourcePlan PlanSource(SourceLibrary& library, const std::string& file) {
    const std::filesystem::path path = library.folder() / file;
    SourcePlan plan;
    plan.hasRecipes = true;

    if (file.ends_with(".yaml")) {
        Expansion expansion = Expand(library, file);
        for (const std::string& used : expansion.files) {
            plan.stamps[used] = library.StampOf(used);
        }
        if (expansion.value.contains("assets") && expansion.value["assets"].is_object()) {
            plan.assets = SplitAssets(file, std::move(expansion.value));
        } else {
            plan.assets.push_back(PlanAsset(file, std::move(expansion.value)));
        }
    } else {
        plan.stamps[file] = library.StampOf(file);
        plan.assets.push_back(PlanAsset(file, {}));
        // Replaces the fingerprint of the empty recipe, which would be the same for all such
        // files.
        plan.assets[0].sourceFingerprint = Fingerprint(ReadBytes(path));
    }

    for (const PlannedAsset& asset : plan.assets) {
        // A mixed source without an `assets` map comes through as a single asset with the mixed
        // suffix, and is refused here.
        if (asset.kindSuffix == kMixedSuffix || !FindKind(asset.kindSuffix)) {
            throw BakeError(fmt::format("{}: '{}' needs a known kind in its name, as in x.data.yaml", path.string(),
                                        asset.id + asset.kindSuffix));
        }
    }
    return plan;
}

}  // namespace zentrox::bake
