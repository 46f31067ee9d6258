#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class Image;
class UIDialog;
class UIGadgetSelector;
class UIUnitSelector;
class UiGroup;
class uGuiPadSelection;
struct GadgetParamForSave;
struct UnitParamForSave;

/// Sells, for souls, a unit that is not in the party or a gadget piece that no hand holds. What came from the account's
/// store is given back there first.
class UISell : public Component {
public:
    /// Half the creature's price, and half of what its upgrades cost.
    static int UnitPrice(const UnitParamForSave& unit);
    static int GadgetPrice(const GadgetParamForSave& entry);

    void StartUnitSelect();
    void StartGadgetSelect();
    void OnSelectedUnit(UnitParamForSave* unit);
    void OnSelectedGadget(GadgetParamForSave* entry);
    /// Only what there is to sell can be chosen.
    void RefleshInterective();
    void Fadeout();

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void SellUnit(int unitId);
    void SellGadget(int entryId);
    void OnConsumed(bool success, int id, bool isUnit);
    void Restore();

    Ref<uGuiPadSelection> _padSelection;
    Ref<UIUnitSelector> _unitSelector;
    Ref<UIGadgetSelector> _gadgetSelector;
    Ref<UIDialog> _dialog;
    Ref<UiGroup> _buyOrSel;  ///< optional
    Ref<UiGroup> _thisGroup;
    Ref<Image> _creatureImage;
    Ref<Image> _gadgetImage;
    std::shared_ptr<const std::function<void()>> _backAction;
    bool _selling = false;  ///< one sale to the store at a time
};

}  // namespace zentrox
