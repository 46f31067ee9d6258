#pragma once

#include <map>

#include "engine/assets/asset.h"
#include "engine/render/texture.h"

namespace zentrox {

/// A picture for an `Image`. Content names it by its asset id.
using Sprite = AssetRef<Texture>;

/// The pictures that `<sprite name="x">` tags in a text can name.
class SpriteSet : public DataAsset {
public:
    /// Empty when the set has no such name.
    Sprite Find(std::string_view name) const;

protected:
    void ListFields(FieldList& fields) override;

private:
    std::map<std::string, Sprite, std::less<>> _sprites;
};

}  // namespace zentrox
