/*
 * Counts references to the manifest's bundles and holds shares in the assets loaded from them
 * until the count is back at zero. A request adds a reference, turns the name into an id and loads
 * at once; `AssetLoad` then withholds the result until a later frame. `LoadAndKeep` also enters
 * the asset in `kept`, which `UnloadAssetBundle` empties.
 */
#include "engine/assets/bundles.h"

#include <map>
#include <set>

#include "engine/core/log.h"
#include "engine/scene/object_builder.h"

namespace zentrox {
namespace {

struct Bundle {
    Json ids;
    int referenceCount = 0;
    std::set<AssetRef<Asset>> kept;
};

using Manifest = std::map<std::string, Bundle, std::less<>>;

bool initialized = false;

Manifest ReadManifest() {
    Manifest manifest;
    const Json json = Within("manifest.json", [] { return Assets::ReadJson(Assets::folder() / "manifest.json"); });
    for (const auto& [name, ids] : json["bundles"].AsObject()) {
        manifest[name].ids = ids;
    }
    return manifest;
}

Bundle* FindBundle(std::string_view name) {
    // Read on the first lookup. If that throws, the next lookup tries again.
    [[clang::no_destroy]] static Manifest manifest = ReadManifest();
    const auto found = manifest.find(name);
    return found == manifest.end() ? nullptr : &found->second;
}

template <class Function>
auto LoadOrReport(std::string_view bundle, std::string_view name, Function load) -> decltype(load(name)) {
    try {
        // The reference stays counted when the load fails, so an unload is due either way. For an
        // unlisted bundle nothing is counted, and `IdOf` throws.
        Bundles::LoadAssetBundle(bundle);
        return load(Bundles::IdOf(bundle, name));
    } catch (const DataError& error) {
        Log::Error("{0}", error.what());
        return nullptr;
    }
}

}  // namespace

void Bundles::Initialize() {
    // Called only to have the manifest read now; a failure leaves `initialized` false.
    FindBundle("");
    initialized = true;
}

bool Bundles::isInitialized() { return initialized; }

bool Bundles::Contains(std::string_view bundle) { return FindBundle(bundle) != nullptr; }

bool Bundles::LoadAssetBundle(std::string_view bundle) {
    Bundle* found = FindBundle(bundle);
    if (found) {
        ++found->referenceCount;
    }
    return found != nullptr;
}

void Bundles::UnloadAssetBundle(std::string_view bundle) {
    Bundle* found = FindBundle(bundle);
    // Surplus unloads are ignored, so the count never turns negative. After two loads, the first
    // unload leaves 1 and the second clears `kept`.
    if (found && found->referenceCount > 0 && --found->referenceCount == 0) {
        found->kept.clear();
    }
}

int Bundles::ReferenceCount(std::string_view bundle) {
    const Bundle* found = FindBundle(bundle);
    return found ? found->referenceCount : 0;
}

std::string Bundles::IdOf(std::string_view bundle, std::string_view name) {
    const Bundle* found = FindBundle(bundle);
    if (!found || !found->ids.Find(name)) {
        throw DataError(Format("no content is listed as \"{0}\" in a bundle \"{1}\"", name, bundle));
    }
    return found->ids[name].AsString();
}

AssetLoad<Ref<SceneObject>> Bundles::LoadTemplateAsync(std::string_view bundle, std::string_view name) {
    return AssetLoad(LoadOrReport(bundle, name, &LoadTemplate));
}

AssetRef<Asset> Bundles::LoadAndKeep(std::string_view bundle, std::string_view name,
                                     AssetRef<Asset> (*load)(std::string_view id)) {
    AssetRef<Asset> asset = LoadOrReport(bundle, name, load);
    if (asset) {
        // The bundle is certain to exist here, because `IdOf` found it. A repeated load adds
        // nothing to the set.
        FindBundle(bundle)->kept.insert(asset);
    }
    return asset;
}

}  // namespace zentrox
