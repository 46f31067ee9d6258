#pragma once

#include "engine/ui/pointer.h"
#include "engine/ui/ui_rect.h"
#include "framework/pools/object_array.h"

namespace zentrox {

class uGuiPadSelection;

/// The paging of a `UIScrollList`, whatever its rows are. Besides the pads and keys, a finger or the mouse drags the
/// window along, and the wheel turns it, while the list has more entries than rows.
class UIScrollListBase : public Component {
public:
    bool isActive() const;
    void Activate();
    void Fadeout();

    virtual int listCount() const = 0;
    /// Shows entry `_topIndex + i`, wrapped, in row i.
    virtual void Reflesh() {}

protected:
    void ListFields(FieldList& fields) override;
    void OnFrame() override;

    /// Lets drags and the wheel over `rows`, the object that holds the rows and nothing else, move the window.
    void TakePointersOver(SceneObject& rows);
    /// From one row to the next, in the canvas units of the rows' parent.
    virtual float rowHeight() const = 0;

    Ref<uGuiPadSelection> _root;  ///< optional
    int _elementLimit = 10;       ///< rows
    bool _skipPage = true;        ///< left and right turn pages
    int _topIndex = 0;

private:
    friend class UIScrollListDrag;

    /// How many entries the player asks to move by in this frame.
    int ReadShift() const;
    /// A finger going up shows later entries, as the content of a scroll view would.
    void DragRows(float distance);
    /// Away from the player shows earlier entries.
    void TurnWheel(float notches);

    int _pointerShift = 0;  ///< entries asked for by drags and the wheel since the last frame
    float _dragLeft = 0;    ///< canvas units dragged short of a row
    float _wheelLeft = 0;   ///< notches short of a whole one
};

/// Hands the drags and the wheel over a list's rows to the list. The list puts it on the rows' parent, so that a
/// drag that begins anywhere else, in a dialog of the same screen for one, moves nothing; and since it is not on a
/// row, a press that turns into a drag does not click the row it began on.
class UIScrollListDrag : public Component, public DragListener, public WheelListener {
public:
    void OnDragBegin(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnWheel(float notches) override;

protected:
    void ListFields(FieldList& fields) override;

private:
    friend class UIScrollListBase;

    /// The upward part of a pointer's way, in the canvas units of the rows.
    float ToCanvas(Vector2 pixels) const;

    Ref<UIScrollListBase> _list;
};

/// A few rows that stay put while a longer list moves through them, round and round.
template <class T>
class UIScrollList : public UIScrollListBase {
protected:
    void ListFields(FieldList& fields) override {
        UIScrollListBase::ListFields(fields);
        fields.Add("_element", _element);
    }

    /// A list that is filled before it is first shown may call this early.
    void OnCreate() override {
        if (!std::exchange(awaken, true)) {
            _element->object().SetActive(false);
            _elements = ObjectArray<T>(_element);
            if (SceneObject* rows = _element->object().parent()) {
                TakePointersOver(*rows);
            }
        }
    }

    float rowHeight() const override {
        // The gap between rows counts too, so that the entries keep pace with the finger.
        const std::vector<Ref<T>>& rows = _elements.elements();
        if (rows.size() >= 2 && rows[0]->object().activeSelf() && rows[1]->object().activeSelf()) {
            return rows[0]->transform().localPosition().y - rows[1]->transform().localPosition().y;
        }
        return UiRect::Of(_element->object()).height();
    }

    Ref<T> _element;
    ObjectArray<T> _elements;

private:
    bool awaken = false;
};

}  // namespace zentrox
