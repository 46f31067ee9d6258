#pragma once

#include "engine/core/math/color.h"
#include "engine/scene/component.h"
#include "online/account/i_account.h"

namespace zentrox {

class Graphic;
class uGuiPadSelection;

/// A lamp for the account service: its own colour while logged in, red after a failed login, hidden before the first
/// attempt and during battles.
class UILoginState : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnLateFrame() override;

private:
    Ref<Graphic> _image;
    Color _default = Color::white;
    /// The last state seen; none before the first frame.
    int _state = -1;
};

/// The account panel.
class UIAccount : public Component {
public:
    void Back();

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;

private:
    Ref<uGuiPadSelection> _padsel;
};

}  // namespace zentrox
