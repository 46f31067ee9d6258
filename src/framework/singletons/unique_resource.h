#pragma once

#include "engine/assets/asset.h"
#include "engine/core/log.h"
#include "engine/core/text.h"

namespace zentrox {

/// A data asset that prepares itself once, on demand.
class ScriptableObjectWithInit : public DataAsset {
public:
    void InitIfNeeded() {
        if (!std::exchange(_isInitialized, true)) {
            Init();
        }
    }

protected:
    virtual void Init() {}

private:
    bool _isInitialized = false;
};

namespace Glossa {

/// A data asset that is found by its kind alone: the one built-in resource that has `T`'s own `kSuffix`.
template <class T>
class SingletonScriptableObject : public ScriptableObjectWithInit {
public:
    /// Null, with an error, unless there is exactly one; the next call then looks again.
    static T* Entity() {
        if (_entity) {
            return _entity.get();
        }
        const std::vector<std::string> ids = Assets::List("resources", T::kSuffix);
        if (ids.size() != 1) {
            Log::Error(ids.empty() ? "{0} is null!" : "{0} is duplicate！", TypeName(typeid(T)));
            return nullptr;
        }
        _entity = Assets::Load<T>(ids.front());
        _entity->InitIfNeeded();
        return _entity.get();
    }

private:
    [[clang::no_destroy]] static inline AssetRef<T> _entity;
};

}  // namespace Glossa

}  // namespace zentrox
