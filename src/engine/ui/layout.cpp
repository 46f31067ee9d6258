/*
 * Sizes fitted rectangles and gives children their cells, one axis at a time. `Measure` works from
 * the leaves up, because a layout's preferred size is made from its children's sizes; `Arrange`
 * works from the root down, because a layout divides the area that its own cell has left it.
 * `items` collects what the children ask for, and the line and grid layouts supply `PreferredSize`
 * and `Divide` on top of it.
 */
#include "engine/ui/layout.h"

#include "engine/ui/canvas.h"

namespace zentrox {

REGISTER_COMPONENT(RowLayout);
REGISTER_COMPONENT(ColumnLayout);
REGISTER_COMPONENT(GridLayout);

void Layout::Settle(SceneObject& root) {
    // Widths come first, because the height of a wrapped text or a grid follows from its width.
    for (int axis = 0; axis < 2; ++axis) {
        Measure(root, axis);
        Arrange(root);
    }
}

void Layout::Measure(const SceneObject& object, int axis) {
    for (const auto& child : object.children()) {
        if (child->activeSelf()) {
            Measure(*child, axis);
        }
    }

    const Ref<UiRect> rect = object.GetComponent<UiRect>();
    if (!rect || !rect->Fits(axis)) {
        return;
    }
    Vector2 size = rect->_shape.size;
    // The largest content wins, and a fitted rectangle without any ends up at 0. The other axis
    // keeps its size.
    size[axis] = 0;
    for (const Ref<SizedContent>& content : object.GetComponents<SizedContent>()) {
        size[axis] = std::max(size[axis], content->PreferredSize(axis));
    }
    rect->SetSize(size);
}

void Layout::Arrange(const SceneObject& object) {
    if (const Ref<Layout> layout = object.GetComponent<Layout>(); layout && layout->isActiveAndEnabled()) {
        const std::vector<Item> items = layout->items();
        const std::vector<Rect> cells = layout->Divide(layout->area(), items);
        for (size_t index = 0; index < items.size(); ++index) {
            items[index].rect->SetCell(cells[index]);
        }
    }
    for (const auto& child : object.children()) {
        if (child->activeSelf()) {
            Arrange(*child);
        }
    }
}

void Layout::ListFields(FieldList& fields) {
    fields.Add("padding", _padding);
    fields.Add("spacing", _spacing);
    fields.Add("align", _align);
}

void Layout::OnCreate() { UiRect::Of(object()); }

void Layout::SetSpacing(Vector2 spacing) {
    _spacing = spacing;
    RequestLayout();
}

std::vector<Layout::Item> Layout::items() const {
    std::vector<Item> items;
    for (const auto& child : object().children()) {
        const Ref<UiRect> rect = child->activeSelf() ? child->GetComponent<UiRect>() : nullptr;
        // A skipped child gets no item, and therefore neither a cell nor a gap.
        if (!rect || rect->_shape.ignoresLayout) {
            continue;
        }
        // The size starts as the margins alone. With margins of 10 in total, a child of 50 asks
        // for 60, while one that fills asks for 10 and a share of the spare room.
        Item& item = items.emplace_back(rect, rect->_shape.margin.total(), Vector2{});
        for (int axis = 0; axis < 2; ++axis) {
            if (rect->Fills(axis)) {
                item.grow[axis] = rect->_shape.grow;
            } else {
                item.size[axis] += rect->_shape.size[axis];
            }
        }
    }
    return items;
}

Rect Layout::area() const { return _padding.Shrink(UiRect::Of(object()).rect()); }

void Layout::RequestLayout() const { Canvas::RequestLayout(object()); }

LineLayout::LineLayout(int axis) : _axis(axis) { _align = Vector2{0, 1}; }

float LineLayout::LengthOf(const std::vector<Item>& items) const {
    float length = 0;
    for (const Item& item : items) {
        length += item.size[_axis] + _spacing[_axis];
    }
    // The loop adds a gap after each item, one too many: three items of 50 with a spacing of 10
    // come to 180, less 10. Without items this would turn negative.
    return items.empty() ? 0 : length - _spacing[_axis];
}

float LineLayout::PreferredSize(int axis) const {
    if (axis == _axis) {
        return LengthOf(items()) + _padding.total()[axis];
    }
    float thickness = 0;
    for (const Item& item : items()) {
        thickness = std::max(thickness, item.size[axis]);
    }
    return thickness + _padding.total()[axis];
}

std::vector<Rect> LineLayout::Divide(Rect area, const std::vector<Item>& items) const {
    float totalGrow = 0;
    for (const Item& item : items) {
        totalGrow += item.grow[_axis];
    }
    const float spare = area.size()[_axis] - LengthOf(items);
    // With 300 units, a spacing of 10, a fixed item of 80 and two others that grow by 1 and 3, 200
    // are spare, so the two get 50 and 150. A negative spare shrinks nothing.
    const float sparePerGrow = totalGrow > 0 ? std::max(spare, 0.0f) / totalGrow : 0;
    // An alignment of 1 is the top, but a column is laid out from the top down, so its share is
    // turned round.
    const float leadingShare = _axis == 0 ? _align.x : 1 - _align.y;

    std::vector<Rect> cells;
    // Growing items use up a positive spare, which leaves a start of 0. When the items are too
    // long the start may be negative, and the alignment decides at which end they stick out.
    float start = (spare - sparePerGrow * totalGrow) * leadingShare;
    for (const Item& item : items) {
        const float length = item.size[_axis] + item.grow[_axis] * sparePerGrow;
        cells.push_back(_axis == 0 ? Rect{area.x + start, area.y, length, area.height}
                                   : Rect{area.x, area.max().y - start - length, area.width, length});
        start += length + _spacing[_axis];
    }
    return cells;
}

void GridLayout::ListFields(FieldList& fields) {
    Layout::ListFields(fields);
    fields.Add("cellSize", _cellSize);
    fields.Add("columns", _columns);
}

void GridLayout::SetCellSize(Vector2 size) {
    _cellSize = size;
    RequestLayout();
}

int GridLayout::columns() const {
    if (_columns > 0) {
        return _columns;
    }
    constexpr float kTolerance = 0.01f;  // canvas units
    // The lower bound prevents a division by zero for cells without width or spacing.
    const float pitch = std::max(_cellSize.x + _spacing.x, 1.0f);
    // The last column needs no gap, so one spacing is added to the width: 320 with cells of 100
    // and a spacing of 10 gives 330 / 110 = 3. The tolerance keeps rounding from losing a column
    // that just fits.
    return std::max(FloorToInt((area().width + _spacing.x + kTolerance) / pitch), 1);
}

void GridLayout::SetColumns(int columns) {
    _columns = columns;
    RequestLayout();
}

Vector2 GridLayout::SizeOf(int cellCount, int columns) const {
    if (cellCount == 0) {
        return {};
    }
    // Rounds up, so 7 cells in 3 columns take 3 rows. `columns` must not be 0.
    const int rows = (cellCount + columns - 1) / columns;
    return Scale(_cellSize + _spacing, {static_cast<float>(columns), static_cast<float>(rows)}) - _spacing;
}

float GridLayout::PreferredSize(int axis) const {
    return (SizeOf(static_cast<int>(items().size()), columns()) + _padding.total())[axis];
}

std::vector<Rect> GridLayout::Divide(Rect area, const std::vector<Item>& items) const {
    const int count = static_cast<int>(items.size());
    const int columns = this->columns();
    const Vector2 blockSize = SizeOf(count, columns);
    // The same share of the block and of the area coincide: a block of 200 in 300 at 0.5 starts at
    // 50.
    const Vector2 blockMin = PointIn(area, _align) - Scale(blockSize, _align);
    // The bottom left corner of the top left cell; later rows step down from it.
    const Vector2 first = blockMin + Vector2{0, blockSize.y - _cellSize.y};

    std::vector<Rect> cells;
    for (int index = 0; index < count; ++index) {
        const int row = index / columns;
        const Vector2 steps{static_cast<float>(index % columns), static_cast<float>(-row)};
        cells.push_back(RectAt(first + Scale(_cellSize + _spacing, steps), _cellSize));
    }
    return cells;
}

}  // namespace zentrox
