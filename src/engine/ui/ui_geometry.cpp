/*
 * Intersects and shrinks rectangles, and reads and writes anchors and insets as JSON. Sizes are
 * cut off at zero, never negative, and Meet builds on that. Short forms are accepted when reading,
 * but writing gives the full numbers.
 */
#include "engine/ui/ui_geometry.h"

namespace zentrox {
namespace {

// The order matters: Read takes index / 3 as the row from the bottom and index % 3 as the column.
NAMED_ENUM(AnchorName, int, BottomLeft, Bottom, BottomRight, Left, Center, Right, TopLeft, Top, TopRight);

}  // namespace

// Insets wider than the rectangle leave a width of 0, with the corner still moved: width 10 less 6
// on each side gives 0 at x + 6.
Rect Insets::Shrink(Rect rect) const {
    return {rect.x + left, rect.y + bottom, std::max(rect.width - total().x, 0.0f),
            std::max(rect.height - total().y, 0.0f)};
}

Rect Overlap(Rect a, Rect b) {
    const Vector2 min{std::max(a.x, b.x), std::max(a.y, b.y)};
    const Vector2 max{std::min(a.max().x, b.max().x), std::min(a.max().y, b.max().y)};
    return {min.x, min.y, std::max(max.x - min.x, 0.0f), std::max(max.y - min.y, 0.0f)};
}

bool Meet(Rect a, Rect b) {
    const Rect both = Overlap(a, b);
    return both.width > 0 && both.height > 0;
}

void FieldCodec<Anchor>::Read(Anchor& value, const Json& json, const ReadContext& context) {
    if (!json.isString()) {
        FieldCodec<Vector2>::Read(value, json, context);
        return;
    }
    const int64_t index = ReadEnum(json, EnumTable::Of<AnchorName>());
    const int64_t row = index / 3;
    // TopRight is 8, so column 2 and row 2 halve to (1, 1); Left is 3 and gives (0, 0.5).
    value = Vector2{static_cast<float>(index % 3), static_cast<float>(row)} / 2;
}

Json FieldCodec<Anchor>::Write(const Anchor& value) { return FieldCodec<Vector2>::Write(value); }

void FieldCodec<Insets>::Read(Insets& value, const Json& json, const ReadContext&) {
    const Json::Array sides = json.isArray() ? json.AsArray() : Json::Array{json};
    if (sides.size() != 1 && sides.size() != 2 && sides.size() != 4) {
        throw DataError("expected one, two or four numbers, found " + json.Dump());
    }
    // The index wraps round: [8, 4] gives left 8, top 4, right 8, bottom 4, and one number serves
    // all sides.
    const auto side = [&sides](size_t index) { return sides[index % sides.size()].AsFloat(); };
    value = {side(0), side(1), side(2), side(3)};
}

Json FieldCodec<Insets>::Write(const Insets& value) {
    return Json::Array{value.left, value.top, value.right, value.bottom};
}

}  // namespace zentrox
