#pragma once

#include "engine/assets/asset.h"
#include "engine/core/time.h"
#include "engine/scene/routine.h"

namespace zentrox {

class SceneObject;

/// An asset on its way from a bundle. `Held` is an `AssetRef`, or a `Ref` to a template.
template <class Held>
class AssetLoad {
public:
    AssetLoad() = default;
    explicit AssetLoad(Held asset) : _asset(std::move(asset)), _requestFrame(Time::frameCount()) {}

    bool IsDone() const { return Time::frameCount() > _requestFrame; }
    /// Empty before the load is done, and when it failed.
    Held GetAsset() const { return IsDone() ? _asset : Held{}; }

    /// `const auto asset = co_await load;`
    auto operator co_await() const {
        struct Awaiter : NextFrame {
            bool await_ready() const { return load.IsDone(); }
            Held await_resume() const { return load.GetAsset(); }

            AssetLoad load;
        };
        return Awaiter{{}, *this};
    }

private:
    Held _asset;
    int _requestFrame = -1;
};

/// Named groups of assets, as the baker's manifest lists them. A bundle with references keeps what was loaded from it
/// in memory; whatever an asset refers to comes with it.
class Bundles {
public:
    /// Reads the manifest. Throws a `DataError`.
    static void Initialize();
    static bool isInitialized();

    static bool Contains(std::string_view bundle);
    /// Counts one reference. False when the manifest lists no such bundle.
    static bool LoadAssetBundle(std::string_view bundle);
    /// Drops one reference.
    static void UnloadAssetBundle(std::string_view bundle);
    static int ReferenceCount(std::string_view bundle);

    /// These count one reference to the bundle. A failure is logged as an error.
    static AssetLoad<Ref<SceneObject>> LoadTemplateAsync(std::string_view bundle, std::string_view name);

    template <class T>
    static AssetLoad<AssetRef<T>> LoadAssetAsync(std::string_view bundle, std::string_view name) {
        const auto load = [](std::string_view id) -> AssetRef<Asset> { return Assets::Load<T>(id); };
        return AssetLoad(std::static_pointer_cast<T>(LoadAndKeep(bundle, name, load)));
    }

    /// The asset id behind a name in a bundle. Throws a `DataError`.
    static std::string IdOf(std::string_view bundle, std::string_view name);

private:
    static AssetRef<Asset> LoadAndKeep(std::string_view bundle, std::string_view name,
                                       AssetRef<Asset> (*load)(std::string_view id));
};

}  // namespace zentrox
