#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace zentrox {

/// A picture, or plain colour without one: stretched, sliced, tiled or kept in shape, and perhaps only partly filled.
class Image : public Graphic {
public:
    /// The direction in which the picture grows with its fill amount. The round ones begin at the top.
    MEMBER_ENUM(Fill, int, Right, Left, Up, Down, Clockwise, CounterClockwise);

    const Sprite& sprite() const { return _sprite; }
    void SetSprite(Sprite sprite) { Change(_sprite, std::move(sprite)); }

    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { Change(_fillAmount, Clamp01(amount)); }
    void SetKeepsAspect(bool keeps) { Change(_keepsAspect, keeps); }

protected:
    void ListFields(FieldList& fields) override;
    void BuildMesh(UiMesh& mesh, Rect rect) override;

private:
    Rect FilledPartOf(Rect rect) const;
    void AddSlices(UiMesh& mesh, Rect rect, Rect shown) const;
    void AddTiles(UiMesh& mesh, Rect rect, Rect shown) const;
    void AddSweep(UiMesh& mesh, Rect rect) const;

    Sprite _sprite;
    Insets _border;        ///< texels at the sprite's sides that are not stretched
    float _texelSize = 1;  ///< canvas units, for borders and tiles
    bool _tiled = false;
    Vector2 _tileShift;  ///< in tiles; animated, it scrolls the pattern
    bool _keepsAspect = false;
    Fill _fill = Fill::Right;
    float _fillAmount = 1;
};

/// Any part of any texture, such as the one that a camera draws into. Without a texture it shows nothing.
class RawImage : public Graphic {
public:
    const AssetRef<Texture>& texture() const { return _texture; }
    void SetTexture(AssetRef<Texture> texture) { Change(_texture, std::move(texture)); }

    Rect uvRect() const { return _uvRect; }
    void SetUvRect(Rect uvRect) { Change(_uvRect, uvRect); }

protected:
    void ListFields(FieldList& fields) override;
    void BuildMesh(UiMesh& mesh, Rect rect) override;

private:
    AssetRef<Texture> _texture;
    Rect _uvRect{0, 0, 1, 1};
};

}  // namespace zentrox
