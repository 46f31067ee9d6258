#pragma once

#include "framework/save/gadget_param_for_save.h"
#include "menus/pickers/ui_detail_picker.h"

namespace zentrox {

class Image;
class UIGadgetDetail;

/// A cell that shows a kind of gadget, and how many of those in stock are free.
class UIGadgetSelectorElement : public UIGridSelectorElement {
public:
    eGadgetType gadgetType() const { return _gadgetType; }
    /// Null in the empty cell.
    GadgetParamForSave* data() const { return _data; }

    void SetGadget(eGadgetType type, GadgetParamForSave* entry);
    /// Reads the counts again.
    void Reflesh();

protected:
    void ListFields(FieldList& fields) override;

private:
    Ref<Image> _gadget;  ///< keeps its own picture for a kind without an icon; all that follows is optional
    Ref<TextLocalizerBase> _name;
    Ref<TextLocalizerBase> _level;
    Ref<SceneObject> _new;
    Ref<SceneObject> _spIcon;
    Ref<TextLocalizerBase> _instCount;

    eGadgetType _gadgetType = eGadgetType::None;
    GadgetParamForSave* _data = nullptr;
};

/// Picks an entry of the save's stock, or of a list that the screen hands in.
class UIGadgetSelector : public UIDetailPicker {
public:
    MEMBER_ENUM(eSort, int, SORT_NEWER, SORT_OLDER, SORT_TYPE_GT, SORT_TYPE_LT, NUM);

    const std::vector<GadgetParamForSave*>& gadgets() const { return _gadgets; }
    /// A list to show as it is, for the next opening only.
    void SetGadgets(std::vector<GadgetParamForSave> entries);
    /// The entry on which the cursor starts; with `disableSelected`, one that can be chosen though none is free.
    void SetSelectedGadget(int id) { selectedGadget = id; }

    Ref<UIGadgetDetail> gadgetDetail() const { return OfThisPad(_gadgetDetail, _gadgetDetail2); }
    Ref<UIGadgetSelectorElement> GetCurrentElement() const;
    /// For when the stock has changed.
    void UpdateElement();

    Callback<GadgetParamForSave*> onSelected;  ///< null for the empty cell
    bool disableSelected = false;              ///< offers no empty cell, and only what is free

protected:
    void ListFields(FieldList& fields) override;
    void OnDisable() override;

    SortMenu sortMenu() const override;
    void GatherEntries() override;
    void ParamSort() override;
    int entryCount() const override { return static_cast<int>(_gadgets.size()); }
    bool hasEmptyCell() const override { return !disableSelected; }
    bool FillCell(UIGridSelectorElement& cell, int entry) override;
    void Choose(UIGridSelectorElement& cell) override;

    Ref<Component> detailPanel() const override;
    void FillDetail() override;
    void BindDecideButton(SelectorDecideButton& button) override;

private:
    static constexpr std::string_view prefsSortGadget = "sortGadget";

    Ref<UIGadgetDetail> _gadgetDetail;
    Ref<UIGadgetDetail> _gadgetDetail2;

    std::vector<GadgetParamForSave*> _gadgets;  ///< into the working save, or into `_givenEntries`
    std::vector<GadgetParamForSave> _givenEntries;
    bool fromSavedata = true;
    int selectedGadget = 0;
};

}  // namespace zentrox
