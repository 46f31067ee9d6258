#pragma once

#include <array>

#include "engine/scene/component.h"
#include "gadgets/catalogue/gadget_dictionary.h"

namespace zentrox {

class Button;
class Image;
class TextLocalizerBase;
class UiRect;
struct UnitParamForSave;

/// A panel with a creature's name and its two hands, and the rules for what the hands may hold together. Hand 0 is the
/// left one.
class UIEquipmentElementBase : public Component {
public:
    /// A two-hand gadget takes both hands, and there is at most one ride. With `local` and `checkTwoHand`, a hand that
    /// such a gadget gives up goes back to what it held before.
    const GadgetDictionary::GadgetInfo* SetGadget(int hand, eGadgetType type, bool local, bool checkTwoHand);
    virtual eGadgetType GetGadget(int hand) const = 0;
    /// What the hand held before a two-hand gadget took it.
    virtual eGadgetType GetPrevGadget(int /*hand*/) const { return eGadgetType::None; }

    /// Null stands for a partner who has not been chosen.
    void SetCreatureName(const UnitParamForSave* unit);
    void SetCreatureNameStr(std::string text);
    virtual void SetGadgetName(int hand, eGadgetType type);
    /// A hand without a text cannot be pressed.
    void SetGadgetName(int hand, std::string text);
    /// Off, the panel keeps its choices a secret.
    void SetTextsVisible(bool visible);
    /// Reads the names again, in the current language.
    virtual void Reflesh();

    /// Highlights show only while the player steers with a pad or the keyboard.
    void SetNameHighlight(bool on);
    void SetGadgetHighlight(int hand, bool on);
    /// Puts the frame round a control; an empty one takes it away.
    void SetCursorPos(Ref<Button> target) { _cursorTarget = target; }
    void SetCursorVisible(bool visible) { _cursorVisible = visible; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override { FindButtons(); }
    void OnLateFrame() override;

    /// Commits a hand.
    virtual void SetGadgetReal(int hand, eGadgetType type);
    /// A gadget has left a hand.
    virtual void RemoveGadgets(eGadgetType /*type*/, int /*hand*/) {}
    void SetButtonsInteractable(bool interactable);
    /// The kind that a hand shows: a two-hand gadget shows in both.
    eGadgetType shownGadget(int hand) const { return _gadgetType.at(hand); }

private:
    /// The name or one hand: a text, and the button above it.
    struct Row {
        Ref<TextLocalizerBase> text;
        Ref<Button> button;
        bool isHighlighted = false;
        bool isLit = false;
    };

    void FindButtons();
    void SetHighlight(Row& row, bool on);
    void ShowHighlight(Row& row, bool mayLight);
    void ShowCursor(bool mayLight);
    void ShowGadgetIcon(int hand);

    Ref<TextLocalizerBase> _creatureName;
    std::array<Ref<TextLocalizerBase>, 2> _gadgetName;
    std::array<Ref<Image>, 2> _gadgetIcon;  ///< this and the frame are optional
    Ref<UiRect> _cursor;

    Row _nameRow;
    std::array<Row, 2> _gadgetRows;
    Ref<Button> _cursorTarget;
    bool _cursorVisible = true;

    const UnitParamForSave* _unit = nullptr;
    std::string _creatureNameText;
    std::array<eGadgetType, 2> _gadgetType{};  ///< as shown, so a two-hand gadget is in both
    bool _textsVisible = true;
};

}  // namespace zentrox
