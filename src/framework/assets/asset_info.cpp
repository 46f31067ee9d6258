/*
 * Pairs each load of a template with one release of its bundle, and lets go of the template at the
 * last.
 */
#include "framework/assets/asset_info.h"

#include "engine/assets/bundles.h"
#include "engine/scene/scene_object.h"

namespace zentrox {

Routine AssetBundleAsset::Load(std::string assetbundleName, std::string assetName) {
    co_await Until(Bundles::isInitialized);
    const auto load = Bundles::LoadTemplateAsync(assetbundleName, assetName);
    // Counted before the wait, so an Unload during the load, or after a failed one, still gives
    // its reference back.
    ++_refCount;
    _assetBundleName = assetbundleName;
    _asset = co_await load;
}

void AssetBundleAsset::Unload() {
    if (_refCount > 0) {
        --_refCount;
        Bundles::UnloadAssetBundle(_assetBundleName);
    }
    if (_refCount == 0) {
        _asset = nullptr;
    }
}

void AssetInfo::Unload() const {
    // Without any name there is nothing to release.
    if (!assetBundleName().empty()) {
        _asset->Unload();
    }
}

void AssetInfo::ListFields(FieldList& fields) {
    fields.Add("_assetName", _assetName);
    fields.Add("_assetBundle", _assetBundle);
}

}  // namespace zentrox
