#pragma once

#include "engine/ui/ui_rect.h"

namespace zentrox {

/// Gives each active child rectangle a cell, in which the child then places itself.
class Layout : public Component, public SizedContent {
public:
    /// Settles every layout and every fitted size in a tree.
    static void Settle(SceneObject& root);

    void SetSpacing(Vector2 spacing);

protected:
    /// What a child asks of its layout.
    struct Item {
        Ref<UiRect> rect;
        Vector2 size;  ///< with its margins, and only those along an axis that it fills
        Vector2 grow;  ///< 0 along an axis that it does not fill
    };

    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnEnable() override { RequestLayout(); }
    void OnFieldsChanged() override { RequestLayout(); }
    void OnChildrenChanged() override { RequestLayout(); }

    /// The cells of `items` within `area`, in the same order.
    virtual std::vector<Rect> Divide(Rect area, const std::vector<Item>& items) const = 0;

    std::vector<Item> items() const;
    /// The rectangle less the padding.
    Rect area() const;
    void RequestLayout() const;

    Insets _padding;
    Vector2 _spacing;
    Anchor _align;  ///< where the cells go when they leave room

private:
    static void Measure(const SceneObject& object, int axis);
    static void Arrange(const SceneObject& object);
};

/// Lines its children up. Those without a length of their own share what the others leave.
class LineLayout : public Layout {
public:
    float PreferredSize(int axis) const override;

protected:
    explicit LineLayout(int axis);

    std::vector<Rect> Divide(Rect area, const std::vector<Item>& items) const override;

private:
    float LengthOf(const std::vector<Item>& items) const;

    int _axis;
};

/// From left to right.
class RowLayout : public LineLayout {
public:
    RowLayout() : LineLayout(0) {}
};

/// From top to bottom.
class ColumnLayout : public LineLayout {
public:
    ColumnLayout() : LineLayout(1) {}
};

/// Equal cells, row by row from the top.
class GridLayout : public Layout {
public:
    GridLayout() { _align = Vector2{0, 1}; }

    Vector2 cellSize() const { return _cellSize; }
    void SetCellSize(Vector2 size);
    /// As many as fit, unless set.
    int columns() const;
    void SetColumns(int columns);

    float PreferredSize(int axis) const override;

protected:
    void ListFields(FieldList& fields) override;
    std::vector<Rect> Divide(Rect area, const std::vector<Item>& items) const override;

private:
    Vector2 SizeOf(int cellCount, int columns) const;

    Vector2 _cellSize{100, 100};
    int _columns = 0;
};

}  // namespace zentrox
