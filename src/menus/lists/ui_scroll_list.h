#pragma once

#include "engine/scene/component.h"
#include "framework/pools/object_array.h"

namespace zentrox {

class uGuiPadSelection;

/// The paging of a `UIScrollList`, whatever its rows are.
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

    Ref<uGuiPadSelection> _root;  ///< optional
    int _elementLimit = 10;       ///< rows
    bool _skipPage = true;        ///< left and right turn pages
    int _topIndex = 0;

private:
    /// How many entries the player asks to move by in this frame.
    int ReadShift() const;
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
        }
    }

    Ref<T> _element;
    ObjectArray<T> _elements;

private:
    bool awaken = false;
};

}  // namespace zentrox
