#pragma once

#include "engine/ui/controls/control.h"
#include "framework/pools/object_array.h"

namespace zentrox {

class ScrollView;
class UiRect;
class uGuiPadSelection;

/// The scrolling of a `UIScroller`, whatever its rows are.
class UIScrollerBase : public Component {
public:
    /// Makes that row the first visible one.
    void SetScrollPos(int row);

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnLateFrame() override;

    /// Gives the cursor these rows, and the content the height for them.
    void SetRows(std::vector<Ref<Control>> rows);

    Ref<UiRect> _scrollRect;  ///< the content that slides
    Ref<uGuiPadSelection> _selection;
    Ref<ScrollView> _scroll;  ///< optional
    int _targetLine = 0;      ///< the cursor's line that holds the rows
    int _scrollDisplayCount = 6;
    float _elementHeight = 200;  ///< canvas units

    int currentIndex = -1;
    int _scrollPosition = 0;
    Vector2 _defaultPos;

private:
    void FollowCursor();
};

/// A list that slides to keep the row under the cursor in view.
template <class T>
class UIScroller : public UIScrollerBase {
public:
    /// To be called after rows have been filled or hidden.
    virtual void RefleshSelectable() {
        std::vector<Ref<Control>> rows;
        _elements.GetSelectables(rows);
        SetRows(std::move(rows));
    }

protected:
    void ListFields(FieldList& fields) override {
        UIScrollerBase::ListFields(fields);
        fields.Add("_element", _element);
    }

    void OnCreate() override {
        _elements = ObjectArray<T>(_element);
        UIScrollerBase::OnCreate();
    }

    Ref<T> _element;
    ObjectArray<T> _elements;
};

/// Moves a panel to keep the cursor's line in view.
class SelectionScroller : public Component {
public:
    /// How many lines are in view at once.
    void SetVisibleColumnCount(int count) { visibleColumnCount = count; }
    int GetVisibleColumnCount() const { return visibleColumnCount; }

protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void Follow(int line);

    Vector2 _scrollDelta;  ///< canvas units for each line
    Ref<uGuiPadSelection> _padSelection;
    Ref<UiRect> _target;
    Ref<ScrollView> _scroll;  ///< the one above the target, unless set
    int visibleColumnCount = 2;

    std::optional<Vector2> _defaultTargetSize;
};

/// Draws the row under the cursor in front of the others.
class SelectionSorting : public Component {
public:
    void Reflesh(int index);

    std::vector<Ref<Canvas>> _canvases;  ///< in the cursor's order

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;

private:
    int _sortingOrderFront = 0;
    int _sortingOrderBack = -1;
    Ref<uGuiPadSelection> _padSelection;
};

}  // namespace zentrox
