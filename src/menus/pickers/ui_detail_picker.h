#pragma once

#include "menus/lists/ui_grid_selector.h"

namespace zentrox {

class SelectorDecideButton;
class TextLocalizerBase;

/// What the pickers of units and of gadgets have in common: a list in one of several orders, and a detail panel that
/// follows the cursor. The cells are made when it opens and destroyed when it closes.
class UIDetailPicker : public UIGridSelector {
public:
    /// There is room for the detail panel.
    bool detailActive() const { return splitCount < 3; }

    void ChangeSort() override;
    void Sort();
    void UpdateSortText();
    /// Fills the cells, and puts the cursor on the one that was chosen before.
    void Reflesh();
    /// Shows or hides the detail panel.
    void ChangeDetail();

    void DecideByButton() override;
    /// For a cell's own button: a finger's first tap only moves the cursor, so that the details can be read.
    void DecideIfConfirmed();

protected:
    /// The orders of a list, by the keys of their names, and where the slot's table keeps the chosen one.
    struct SortMenu {
        std::string_view prefsKey;
        int count;
        std::string (*nameKey)(int sort);
    };

    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual SortMenu sortMenu() const = 0;
    /// Takes the list from the working save, unless the screen has handed one in.
    virtual void GatherEntries() = 0;
    virtual void ParamSort() = 0;
    virtual int entryCount() const = 0;
    /// The first cell stands for no entry.
    virtual bool hasEmptyCell() const = 0;
    /// Shows an entry in a cell, or -1 for none. True when the cursor should start there.
    virtual bool FillCell(UIGridSelectorElement& cell, int entry) = 0;
    virtual void Choose(UIGridSelectorElement& cell) = 0;

    /// Empty when the layout has none.
    virtual Ref<Component> detailPanel() const = 0;
    /// Describes the cell under the cursor.
    virtual void FillDetail() = 0;
    virtual void BindDecideButton(SelectorDecideButton& button) = 0;

    /// A second player's pad has a detail panel of its own, where there is one.
    template <class Detail>
    Ref<Detail> OfThisPad(Ref<Detail> first, Ref<Detail> second) const {
        return second && !isFirstPad() ? second : first;
    }

    int _sort = 0;

private:
    bool isFirstPad() const;
    void OnChangeIndex(int index);

    Ref<TextLocalizerBase> _sortText;  ///< without it the order cannot be changed
};

}  // namespace zentrox
