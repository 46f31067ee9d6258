/*
 * Turns a sprite or texture into triangles for a rectangle. `Image::BuildMesh` first settles the
 * rectangle, then picks one of four ways to cover it: a round sweep, tiles, nine slices or a
 * single piece. All but the sweep are cut against `FilledPartOf` by `AddClipped`, which crops the
 * texture along with the shape, so a partial fill uncovers the picture instead of squeezing it.
 */
#include "engine/ui/image.h"

namespace zentrox {
namespace {

/// Adds the part of `rect` that lies in `shown`, with its part of `uv`.
void AddClipped(UiMesh& mesh, Rect rect, Rect uv, Rect shown, Color color) {
    const Rect part = Overlap(rect, shown);
    // Leaving here on an empty overlap also keeps a `rect` without width or height out of the
    // divisions below.
    if (part.width <= 0 || part.height <= 0) {
        return;
    }
    const Vector2 uvPerUnit{uv.width / rect.width, uv.height / rect.height};
    mesh.AddRect(part, color,
                 RectAt(uv.min() + Scale(part.min() - rect.min(), uvPerUnit), Scale(part.size(), uvPerUnit)));
}

/// One of the nine pieces into which `border` cuts a rectangle, counted from the bottom left.
Rect Slice(Rect rect, Insets border, int column, int row) {
    // For a rectangle from 0 to 100 with side borders of 10 and 20, the cuts lie at 0, 10, 80 and
    // 100, so column 1 spans 10 to 80.
    const std::array xs{rect.x, rect.x + border.left, rect.max().x - border.right, rect.max().x};
    const std::array ys{rect.y, rect.y + border.bottom, rect.max().y - border.top, rect.max().y};
    return {xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
}

Insets Scaled(Insets insets, Vector2 scale) {
    return {insets.left * scale.x, insets.top * scale.y, insets.right * scale.x, insets.bottom * scale.y};
}

}  // namespace

REGISTER_COMPONENT(Image);
REGISTER_COMPONENT(RawImage);

void Image::ListFields(FieldList& fields) {
    Graphic::ListFields(fields);
    fields.Add("sprite", _sprite);
    fields.Add("border", _border);
    fields.Add("texelSize", _texelSize);
    fields.Add("tiled", _tiled);
    fields.Add("tileShift", _tileShift);
    fields.Add("keepsAspect", _keepsAspect);
    fields.Add("fill", _fill);
    fields.Add("fillAmount", _fillAmount);
}

void Image::BuildMesh(UiMesh& mesh, Rect rect) {
    if (_keepsAspect && _sprite) {
        // The smaller ratio makes the whole picture fit: a 200 by 100 sprite in a 100 by 100
        // rectangle is scaled by 0.5 to 100 by 50 and centred. The fill below then counts from
        // this smaller rectangle.
        const Vector2 size =
            _sprite->size() * std::min(rect.width / _sprite->size().x, rect.height / _sprite->size().y);
        rect = RectAt(rect.center() - size / 2, size);
    }

    mesh.UseTexture(_sprite);
    // Round fills are tested first, so tiling and borders have no effect on them.
    if (_fill == Fill::Clockwise || _fill == Fill::CounterClockwise) {
        AddSweep(mesh, rect);
    } else if (_sprite && _tiled) {
        AddTiles(mesh, rect, FilledPartOf(rect));
    } else if (_sprite && _border != Insets{}) {
        AddSlices(mesh, rect, FilledPartOf(rect));
    } else {
        AddClipped(mesh, rect, {0, 0, 1, 1}, FilledPartOf(rect), color());
    }
}

Rect Image::FilledPartOf(Rect rect) const {
    const bool isAcross = _fill == Fill::Right || _fill == Fill::Left;
    const Vector2 size = Scale(rect.size(), isAcross ? Vector2{_fillAmount, 1} : Vector2{1, _fillAmount});
    // Right and Up keep the bottom left corner in place, Left and Down the top right one. A width
    // of 200 filled to 0.25 towards the left shows 150 to 200.
    return RectAt(_fill == Fill::Right || _fill == Fill::Up ? rect.min() : rect.max() - size, size);
}

void Image::AddSlices(UiMesh& mesh, Rect rect, Rect shown) const {
    // Borders that do not fit shrink together, so that the corners keep their shape.
    float texelSize = _texelSize;
    for (int axis = 0; axis < 2; ++axis) {
        if (_border.total()[axis] > 0) {
            // Two borders of 30 texels in a width of 40 lower the texel size from 1 to 40 / 60,
            // which makes each 20 units wide and leaves nothing for the middle. Both axes share
            // the result.
            texelSize = std::min(texelSize, rect.size()[axis] / _border.total()[axis]);
        }
    }
    const Insets border = Scaled(_border, {texelSize, texelSize});
    // The same borders as shares of the texture, which do not depend on the texel size.
    const Insets uvBorder = Scaled(_border, {1 / _sprite->size().x, 1 / _sprite->size().y});
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect slice = Slice(rect, border, column, row);
            Rect uv = Slice({0, 0, 1, 1}, uvBorder, column, row);
            // A narrow middle is cropped: squeezed, it would be drawn from a blurred level of the texture.
            uv.width = std::min(uv.width, slice.width / texelSize / _sprite->size().x);
            uv.height = std::min(uv.height, slice.height / texelSize / _sprite->size().y);
            AddClipped(mesh, slice, uv, shown, color());
        }
    }
}

void Image::AddTiles(UiMesh& mesh, Rect rect, Rect shown) const {
    const Vector2 tile = _sprite->size() * _texelSize;
    // The texture coordinates count tiles: a tile of 32 units in a width of 96 gives a span of 3,
    // starting at `_tileShift`.
    AddClipped(mesh, rect, RectAt(_tileShift, {rect.width / tile.x, rect.height / tile.y}), shown, color());
    mesh.repeatsTexture = true;
}

void Image::AddSweep(UiMesh& mesh, Rect rect) const {
    const auto vertexAt = [&](Vector2 share) { return UiMesh::Vertex{PointIn(rect, share), color(), share}; };
    const auto rimAt = [&](float turns) {
        const float angle = turns * 2 * kPi * (_fill == Fill::Clockwise ? 1.0f : -1.0f);
        // Sine goes to x and cosine to y, so 0 turns points up and a positive angle runs
        // clockwise. Dividing by the larger part then stretches the direction to the rim: an
        // eighth of a turn reaches the corner (1, 1).
        const Vector2 direction{std::sin(angle), std::cos(angle)};
        return vertexAt(Vector2{0.5f, 0.5f} +
                        direction * (0.5f / std::max(std::abs(direction.x), std::abs(direction.y))));
    };

    // Eighths of a turn end on the rectangle's corners and the middles of its sides.
    constexpr float kEighth = 0.125f;
    // An amount of 0.3 gives wedges ending at 0.125, 0.25 and 0.3. The clamp stops the loop after
    // eight, even if the field holds more than 1.
    for (float from = 0; from < Clamp01(_fillAmount); from += kEighth) {
        mesh.AddTriangle(vertexAt({0.5f, 0.5f}), rimAt(from), rimAt(std::min(from + kEighth, _fillAmount)));
    }
}

void RawImage::ListFields(FieldList& fields) {
    Graphic::ListFields(fields);
    fields.Add("texture", _texture);
    fields.Add("uvRect", _uvRect);
}

void RawImage::BuildMesh(UiMesh& mesh, Rect rect) {
    if (_texture) {
        mesh.UseTexture(_texture);
        mesh.repeatsTexture =
            _uvRect.x < 0 || _uvRect.y < 0 || _uvRect.x + _uvRect.width > 1 || _uvRect.y + _uvRect.height > 1;
        mesh.AddRect(rect, color(), _uvRect);
    }
}

}  // namespace zentrox
