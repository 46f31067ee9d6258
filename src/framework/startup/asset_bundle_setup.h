#pragma once

#include "framework/singletons/singleton_behaviour_dont_destroy.h"

namespace zentrox {

/// Loads what every scene relies on: the catalogues, the shared bundles, the first language and the touch canvas.
class AssetBundleSetup : public SingletonBehaviourDontDestroy<AssetBundleSetup> {
public:
    static bool IsReady() { return _isReady; }
    /// The template of the menus' post-processing.
    static Ref<SceneObject> gobalVolumeUIPrefab() { return _globalVolume; }

protected:
    Routine OnStartRoutine() override;

private:
    /// Loads them side by side, and throws if one is missing.
    Routine LoadCatalogues();

    static inline bool _isReady = false;
    static inline Ref<SceneObject> _globalVolume;
};

}  // namespace zentrox
