/*
 * Passes an object's destruction on as one release, by bundle name or through a handle if one was
 * set.
 */
#include "framework/assets/asset_bundle_unloader.h"

#include "engine/assets/bundles.h"
#include "framework/assets/asset_info.h"

namespace zentrox {

void AssetBundleUnloader::OnDestroy() { Bundles::UnloadAssetBundle(_assetBundleName); }

void AssetBundleUnloaderInfo::OnDestroy() {
    if (_assetInfo) {
        _assetInfo->Unload();
    }
}

}  // namespace zentrox
