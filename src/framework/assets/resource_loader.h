#pragma once

#include <optional>

#include "engine/assets/bundles.h"

namespace zentrox {

/// One kind of request for assets from bundles and from the built-in resources.
class ResourceLoader {
public:
    template <class T>
    class Request {
    public:
        Request() = default;
        explicit Request(AssetLoad<AssetRef<T>> load) : _load(std::move(load)) {}

        /// Never true of a request that was not started.
        bool isDone() const { return _load && _load->IsDone(); }
        AssetRef<T> GetAsset() const { return _load ? _load->GetAsset() : nullptr; }

    private:
        std::optional<AssetLoad<AssetRef<T>>> _load;
    };

    /// From 0 to 1 during a download. Every bundle comes with the game, so there never is one.
    static float downloadProgress() { return 0; }

    template <class T>
    static Request<T> LoadAssetBundle(std::string_view name, std::string_view assetbundle) {
        return Request<T>(Bundles::LoadAssetAsync<T>(assetbundle, name));
    }

    /// These two answer nothing for a path that does not begin with "Resources/".
    template <class T>
    static std::optional<Request<T>> LoadAtPath(std::string_view path) {
        if (!path.starts_with(kResourcesPrefix)) {
            return std::nullopt;
        }
        return Request<T>(AssetLoad(LoadAtPathSync<T>(path)));
    }

    template <class T>
    static AssetRef<T> LoadAtPathSync(std::string_view path) {
        return path.starts_with(kResourcesPrefix) ? Assets::LoadResource<T>(path.substr(kResourcesPrefix.size()))
                                                  : nullptr;
    }

private:
    static constexpr std::string_view kResourcesPrefix = "Resources/";
};

}  // namespace zentrox
