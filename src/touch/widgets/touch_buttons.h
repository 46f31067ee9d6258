#pragma once

#include <array>

#include "engine/scene/component.h"

namespace zentrox {

class Button;
class Text;

/// A row of buttons that name the ways of moving automatically. It only shows the usual one as chosen: the walk pad
/// is what decides.
class UITouchAutoMoves : public Component {
public:
    /// Each name is also the key of its label.
    MEMBER_ENUM(eAutoMoveMode, int, TOUCH_AUTOMOVE_LEFT, TOUCH_AUTOMOVE_NEAR, TOUCH_AUTOMOVE_DEFAULT,
                TOUCH_AUTOMOVE_FAR, TOUCH_AUTOMOVE_RIGHT, NUM);

    eAutoMoveMode currentMode() const { return _currentMode; }
    /// The chosen mode's button is the one that cannot be pressed.
    void SetCurrentMode(eAutoMoveMode mode);

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;

private:
    Ref<Button> _button;  ///< the first, of which the others are copies
    std::array<Ref<Button>, ToInt(eAutoMoveMode::NUM)> _buttons;
    eAutoMoveMode _currentMode = eAutoMoveMode::NUM;
};

/// On the home screen: the buttons that recolour the party's creatures, and the names of those who play together.
class UITouchColorChange : public Component {
public:
    /// Goes on to the next colour of the creature in that party slot.
    void ChangeColor(int index);

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override { ShowNames(); }
    void OnLateFrame() override;

private:
    /// `Wait` is a co-op game that no partner has joined yet.
    enum class eState { None, Wait, Coop };

    void ShowNames() const;

    std::array<Ref<Button>, 2> _buttons;
    std::array<Ref<Text>, 2> _names;  ///< the local player's, and the partners'
    eState _state = eState::None;
};

}  // namespace zentrox
