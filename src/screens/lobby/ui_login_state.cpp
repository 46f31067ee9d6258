/*
 * Shows the login state as a tinted image by polling the account service every late frame, and
 * closes the account panel through its pad selection.
 */
#include "screens/lobby/ui_login_state.h"

#include "battle/battle_manager.h"
#include "engine/scene/actions.h"
#include "engine/ui/graphic.h"
#include "online/account/accounts.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

REGISTER_COMPONENT(UILoginState);
REGISTER_COMPONENT(UIAccount);

void UILoginState::ListFields(FieldList& fields) { fields.Add("_image", _image); }

// Saved before a state can turn the image red, so that logging in can restore it.
void UILoginState::OnCreate() { _default = _image->color(); }

void UILoginState::OnLateFrame() {
    if (!Accounts::isExists()) {
        return;
    }
    const LoginState state = Accounts::loginState();
    const bool shown = state != LoginState::None && !BattleManager::isExists();
    // Set every frame, because a battle can begin or end without a change of login state.
    _image->SetEnabled(shown);
    if (static_cast<int>(state) != _state) {
        if (shown) {
            _image->SetColor(state == LoginState::IsLogined ? _default : Color::red);
        }
        _state = static_cast<int>(state);
    }
}

void UIAccount::ListFields(FieldList& fields) { fields.Add("_padsel", _padsel); }

void UIAccount::ListActions(ActionList& actions) { actions.Add("Back", this, &UIAccount::Back); }

void UIAccount::Back() { _padsel->FadeOut(); }

}  // namespace zentrox
