/*
 * Keeps the name and the two hands of a panel in step with what the hands hold. SetGadget settles
 * conflicts between the hands: it commits through SetGadgetReal, reads back through GetGadget and
 * labels through SetGadgetName. What is committed and what is shown can differ, as a two-hand
 * gadget is committed in one hand and labelled in both. The highlight calls only record a wish,
 * which OnLateFrame turns into colours and a frame.
 */
#include "menus/loadout/ui_equipment_element_base.h"

#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/save/unit_param_for_save.h"
#include "menus/pickers/catalogue_display.h"
#include "menus/widgets/ui_configurations.h"
#include "menus/widgets/util_ui.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

namespace {

// Callers dereference the result unchecked, so each kind a hand can hold, None included, needs a
// dictionary entry.
const GadgetDictionary::GadgetInfo* InfoOf(eGadgetType type) {
    return GadgetDictionary::Instance()->GetGadgetInfo(type);
}

bool IsTwoHand(eGadgetType type) { return InfoOf(type)->isTwoHand(); }

bool IsRide(eGadgetType type) { return InfoOf(type)->gadgetCategory() == eGadgetCategory::Ride; }

}  // namespace

void UIEquipmentElementBase::ListFields(FieldList& fields) {
    fields.Add("_creatureName", _creatureName);
    fields.Add("_gadgetName", _gadgetName);
    fields.Add("_gadgetIcon", _gadgetIcon);
    fields.Add("_cursor", _cursor);
}

// Each button is looked up among the parents of its text and later used unchecked, so all three
// texts must sit under a button.
void UIEquipmentElementBase::FindButtons() {
    const auto rowOf = [](Ref<TextLocalizerBase> text) { return Row{text, text->GetComponentInParent<Button>()}; };
    _nameRow = rowOf(_creatureName);
    _gadgetRows = {rowOf(_gadgetName[0]), rowOf(_gadgetName[1])};
}

// Example: the left hand holds a two-hand gadget and the right gets a one-hand one. The right is
// committed, the left is found in conflict, and a nested call puts GetPrevGadget(0) there.
const GadgetDictionary::GadgetInfo* UIEquipmentElementBase::SetGadget(int hand, eGadgetType type, bool local,
                                                                      bool checkTwoHand) {
    constexpr eGadgetType kNone = eGadgetType::None;
    const int other = 1 - hand;

    const bool heldTwoHand = IsTwoHand(GetGadget(hand));
    SetGadgetReal(hand, type);
    if (heldTwoHand) {
        SetGadgetName(other, kNone);
        // The nested call passes false for checkTwoHand, so putting back one hand does not start
        // this step again for the first.
        if (local && checkTwoHand && !IsTwoHand(type) && GetPrevGadget(other) != kNone) {
            SetGadget(other, GetPrevGadget(other), true, false);
        }
    }

    // Read only now, because the step above may have filled the other hand.
    const eGadgetType beside = GetGadget(other);
    if (IsTwoHand(type)) {
        SetGadgetReal(other, kNone);
        SetGadgetName(other, type);
    } else if (type != kNone && (IsTwoHand(beside) || (IsRide(type) && IsRide(beside)))) {
        SetGadget(other, GetPrevGadget(other), local, false);
    } else if (type == kNone && IsTwoHand(beside)) {
        // Without the check, this hand keeps the label of the two-hand gadget that the other still
        // holds.
        if (!checkTwoHand) {
            return InfoOf(type);
        }
        SetGadgetReal(other, kNone);
        SetGadgetName(other, kNone);
    }

    // Comes last, since a nested call that replaces a two-hand gadget blanks this hand's label.
    SetGadgetName(hand, type);
    return InfoOf(type);
}

void UIEquipmentElementBase::SetGadgetReal(int hand, eGadgetType type) {
    // Filling an empty hand or setting the same kind again reports no removal. The new kind is not
    // stored here.
    if (const eGadgetType held = GetGadget(hand); held != eGadgetType::None && held != type) {
        RemoveGadgets(held, hand);
    }
}

void UIEquipmentElementBase::SetCreatureName(const UnitParamForSave* unit) {
    // Only the pointer is kept, for Reflesh to read the name again, so the unit must stay alive
    // while it is on the panel.
    _unit = unit;
    SetCreatureNameStr(unit ? unit->GetName() : Localization::Get(LocalizedTextKey::WORD_PARTNER));
}

void UIEquipmentElementBase::SetCreatureNameStr(std::string text) {
    // The true name is kept even while the question marks show, so that SetTextsVisible can bring
    // it back.
    _creatureNameText = std::move(text);
    _creatureName->SetText(_textsVisible ? _creatureNameText : "???");
}

void UIEquipmentElementBase::SetGadgetName(int hand, eGadgetType type) {
    // Stored first, because ShowGadgetIcon takes the kind from here.
    _gadgetType.at(hand) = type;
    SetGadgetName(hand, GadgetLabel(type));
    ShowGadgetIcon(hand);
}

void UIEquipmentElementBase::SetGadgetName(int hand, std::string text) {
    _gadgetRows.at(hand).button->SetEnabled(!text.empty());
    _gadgetName[hand]->SetText(std::move(text));
}

void UIEquipmentElementBase::ShowGadgetIcon(int hand) {
    ShowIcon(_gadgetIcon[hand], _textsVisible ? InfoOf(_gadgetType[hand])->iconSprite : nullptr);
}

void UIEquipmentElementBase::SetTextsVisible(bool visible) {
    // The flag changes before the calls below, which read it to choose between the real content
    // and the hidden one.
    if (std::exchange(_textsVisible, visible) == visible) {
        return;
    }
    SetCreatureNameStr(_creatureNameText);
    for (int hand = 0; hand < std::ssize(_gadgetName); ++hand) {
        _gadgetName[hand]->SetTextEnabled(visible);
        ShowGadgetIcon(hand);
    }
}

void UIEquipmentElementBase::Reflesh() {
    SetCreatureName(_unit);
    for (int hand = 0; hand < std::ssize(_gadgetName); ++hand) {
        // A hand with an empty text stays blank, and its button stays disabled.
        if (!_gadgetName[hand]->text().empty()) {
            SetGadgetName(hand, _gadgetType[hand]);
        }
    }
}

void UIEquipmentElementBase::SetButtonsInteractable(bool interactable) {
    for (const Row* row : {&_nameRow, &_gadgetRows[0], &_gadgetRows[1]}) {
        row->button->SetInteractable(interactable);
    }
}

void UIEquipmentElementBase::SetNameHighlight(bool on) {
    if (on) {
        SetGadgetHighlight(0, false);
        SetGadgetHighlight(1, false);
    }
    SetHighlight(_nameRow, on);
}

void UIEquipmentElementBase::SetGadgetHighlight(int hand, bool on) { SetHighlight(_gadgetRows.at(hand), on); }

void UIEquipmentElementBase::SetHighlight(Row& row, bool on) {
    row.isHighlighted = on;
    if (on) {
        SetCursorPos(row.button);
    } else if (_cursorTarget == row.button) {
        SetCursorPos(nullptr);
    }
}

void UIEquipmentElementBase::OnLateFrame() {
    // The player may pick up a pad, or the mouse, at any time.
    const bool mayLight = uGuiPadSelection::isButtonDevice();
    for (Row* row : {&_nameRow, &_gadgetRows[0], &_gadgetRows[1]}) {
        ShowHighlight(*row, mayLight);
    }
    if (_cursor) {
        ShowCursor(mayLight);
    }
}

void UIEquipmentElementBase::ShowHighlight(Row& row, bool mayLight) {
    const bool lit = row.isHighlighted && mayLight;
    // Colours are touched only when the state flips; the flag itself is the index, 0 for unlit and
    // 1 for lit.
    if (std::exchange(row.isLit, lit) != lit) {
        row.text->SetColor(UIConfigurations::Instance()->boldColors[lit]);
        UtilUI::SetButtonHighlights(*row.button, lit);
    }
}

void UIEquipmentElementBase::ShowCursor(bool mayLight) {
    const bool shown = mayLight && _cursorVisible && _cursorTarget;
    _cursor->object().SetActive(shown);
    if (shown) {
        // Copied again each frame, so the frame follows a target that moves or changes size.
        _cursor->SetSize(UiRect::Of(_cursorTarget->object()).size());
        _cursor->transform().SetPosition(_cursorTarget->transform().position());
    }
}

}  // namespace zentrox
