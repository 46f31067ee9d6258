#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class AssetBundleAsset;

/// Gives one reference to a bundle back when its object, made from a template of that bundle, is destroyed.
class AssetBundleUnloader : public Component {
public:
    void SetAssetBundleName(std::string name) { _assetBundleName = std::move(name); }

protected:
    void OnDestroy() override;

private:
    std::string _assetBundleName;
};

/// The same for a template that was loaded through a catalogue's handle.
class AssetBundleUnloaderInfo : public Component {
public:
    void SetAssetInfo(std::shared_ptr<AssetBundleAsset> handle) { _assetInfo = std::move(handle); }

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<AssetBundleAsset> _assetInfo;
};

}  // namespace zentrox
