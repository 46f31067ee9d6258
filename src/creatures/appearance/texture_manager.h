#pragma once

#include <map>

#include "engine/assets/asset.h"
#include "framework/singletons/singleton_behaviour_dont_destroy.h"

namespace zentrox {

class Texture;

/// Shares copies of textures whose colours were shifted on the processor. A shift is degrees of hue, then factors of
/// saturation and value.
class TextureManager : public SingletonBehaviourDontDestroy<TextureManager> {
public:
    /// Each call is undone by one `ReturnTexture`.
    AssetRef<Texture> GetShiftedTexture(const AssetRef<Texture>& texture, Vector3 shift);
    void ReturnTexture(const AssetRef<Texture>& shifted);

    static AssetRef<Texture> CreateShiftedTexture(const Texture& texture, Vector3 shift);
    static Color shift_col(Color color, Vector3 shift);

private:
    struct Entry {
        AssetRef<Texture> shifted;
        int refCount = 0;
    };

    std::map<std::pair<AssetRef<Texture>, std::string>, Entry> textureDic;
};

}  // namespace zentrox
