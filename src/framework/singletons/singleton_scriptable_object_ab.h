#pragma once

#include "engine/assets/bundles.h"
#include "engine/core/log.h"
#include "framework/singletons/singleton_scriptable_object.h"

namespace zentrox {

/// A data asset that is loaded from the bundle of its own name and kept for the whole run.
template <class T>
class SingletonScriptableObjectAB : public Velquor::SingletonScriptableObject<T> {
    using Base = Velquor::SingletonScriptableObject<T>;

public:
    /// Null until the asset has been loaded.
    static T* Instance() { return Base::_instance.get(); }

    static Routine LoadFromAssetBundle(std::string assetname) {
        if (Base::_instance) {
            Log::Error("AlreadyLoaded");
        }
        Base::_instance = co_await Bundles::LoadAssetAsync<T>(assetname, assetname);
        if (Base::_instance) {
            Log::Info("LoadSuccess:{0}", assetname);
        } else {
            Log::Error("LoadFailed:{0}", assetname);
        }
    }
};

}  // namespace zentrox
