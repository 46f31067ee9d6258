#pragma once

#include <array>

#include "engine/assets/asset.h"
#include "engine/core/math/color.h"
#include "engine/ui/sprite.h"

namespace zentrox {

/// The pictures behind the screens of the versus set-up.
class VersusSprites : public DataAsset {
public:
    struct Picture {
        Sprite sprite;
        Color color;
    };

    /// For the way of playing that has been chosen.
    Picture GetSprite() const;
    Picture GetSpriteWatching() const { return {_watching, _watchingColor}; }

protected:
    void ListFields(FieldList& fields) override;

private:
    std::array<Sprite, 3> _backSprites;  ///< by `eNetworkType`, and then for local play
    std::array<Color, 3> _backSpriteColor;
    Sprite _watching;
    Color _watchingColor;
};

}  // namespace zentrox
