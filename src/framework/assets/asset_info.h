#pragma once

#include <memory>
#include <string>

#include "engine/core/fields.h"
#include "engine/scene/routine.h"

namespace zentrox {

class SceneObject;

/// A counted hold on a template in a bundle. Each `Load` is given back by one `Unload`.
class AssetBundleAsset {
public:
    /// Empty until a load has ended, after a failed one, and once the last one has been given back.
    Ref<SceneObject> asset() const { return _asset; }

    Routine Load(std::string assetbundleName, std::string assetName);
    void Unload();

    /// A bundle is only ever released through the count, so the catalogues' sweeps find nothing to do here.
    void CheckUnload() {}
    void UnloadAll() {}

private:
    int _refCount = 0;
    Ref<SceneObject> _asset;
    std::string _assetBundleName;
};

/// The part of a catalogue row that names its template.
class AssetInfo {
public:
    const std::string& assetName() const { return _assetName; }
    /// A template lives in a bundle of its own name unless the row says otherwise.
    const std::string& assetBundleName() const { return _assetBundle.empty() ? _assetName : _assetBundle; }

    Ref<SceneObject> asset() const { return _asset->asset(); }
    /// For the `AssetBundleUnloaderInfo` of an object made from the template.
    const std::shared_ptr<AssetBundleAsset>& handle() const { return _asset; }

    Routine Load() const { return _asset->Load(assetBundleName(), _assetName); }
    void Unload() const;
    void ChackUnload() const { _asset->CheckUnload(); }
    void UnloadAll() const { _asset->UnloadAll(); }

    void ListFields(FieldList& fields);

private:
    std::string _assetName;
    std::string _assetBundle;
    std::shared_ptr<AssetBundleAsset> _asset = std::make_shared<AssetBundleAsset>();
};

}  // namespace zentrox
