#pragma once

#include "engine/assets/asset.h"

namespace zentrox::Velquor {

/// A data asset that is loaded once from the built-in resources and kept for the whole run.
///
///     static TipsData* Instance() { return Load("TipsData"); }
template <class T>
class SingletonScriptableObject : public DataAsset {
public:
    /// Null when there is no such resource; the next call then tries again.
    static T* Load(std::string_view path) {
        if (!_instance) {
            _instance = Assets::LoadResource<T>(path);
        }
        return _instance.get();
    }

protected:
    [[clang::no_destroy]] static inline AssetRef<T> _instance;
};

}  // namespace zentrox::Velquor
