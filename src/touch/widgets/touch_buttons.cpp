/*
 * Runs two sets of buttons: a row of movement modes, and the home screen's colour buttons with the
 * players' names. The row is built once from a single button, and its selection is shown by
 * disabling the chosen one. The colour part checks in every late frame for a partner and a co-op
 * game, and rewrites the names only when that state changes. A press arrives separately, through
 * the action "ChangeColor".
 */
#include "touch/widgets/touch_buttons.h"

#include "engine/ui/controls/button.h"
#include "engine/ui/text.h"
#include "framework/localization/localization.h"
#include "framework/match/player_infos.h"
#include "menus/home/ui_home.h"
#include "menus/viewers/model_viewer_creature.h"
#include "net/network_manager.h"
#include "online/account/accounts.h"
#include "online/network_coop.h"

namespace zentrox {

REGISTER_COMPONENT(UITouchAutoMoves);
REGISTER_COMPONENT(UITouchColorChange);

void UITouchAutoMoves::ListFields(FieldList& fields) { fields.Add("_button", _button); }

void UITouchAutoMoves::OnCreate() {
    for (int mode = 0; mode < std::ssize(_buttons); ++mode) {
        _buttons[mode] = mode == 0 ? _button : Instantiate(_button, _button->transform().parent());
        _buttons[mode]->GetComponentInChildren<Text>(true)->SetText(Localization::Get(EnumName(eAutoMoveMode{mode})));
    }
    // Has to follow the loop, since it touches every button of the row.
    SetCurrentMode(eAutoMoveMode::TOUCH_AUTOMOVE_DEFAULT);
}

void UITouchAutoMoves::SetCurrentMode(eAutoMoveMode mode) {
    _currentMode = mode;
    for (int each = 0; each < std::ssize(_buttons); ++each) {
        _buttons[each]->SetInteractable(each != ToInt(mode));
    }
}

void UITouchColorChange::ListFields(FieldList& fields) {
    fields.Add("_buttons", _buttons);
    fields.Add("_names", _names);
}

void UITouchColorChange::ListActions(ActionList& actions) {
    actions.Add("ChangeColor", this, &UITouchColorChange::ChangeColor);
}

void UITouchColorChange::OnLateFrame() {
    const bool hasPartner = UIHome::isExists() && UIHome::Instance()->HasUnit(1);
    // In a co-op game the second button stays hidden even when there is a partner.
    _buttons[1]->object().SetActive(hasPartner && !NetworkCoop::IsCoop());

    eState state = eState::None;
    if (NetworkCoop::IsCoop()) {
        state = hasPartner ? eState::Coop : eState::Wait;
    }
    // `exchange` stores the new state and gives back the old one, so the texts are set only on a
    // change.
    if (std::exchange(_state, state) != state) {
        ShowNames();
    }
}

void UITouchColorChange::ShowNames() const {
    _names[0]->SetText(_state == eState::None ? "" : Accounts::UserName());
    _names[1]->SetText(_state == eState::Coop ? NetworkManager::Instance()->GetMembersNames(true) : "");
}

void UITouchColorChange::ChangeColor(int index) {
    ModelViewerCreature* const preview = UIHome::isExists() ? UIHome::Instance()->GetViewModel(index) : nullptr;
    PlayerInfo* player = PlayerInfos::GetPlayerInfo(index, eGameMode::Campaign);
    // A count of zero must stop here, because the remainder below would divide by it.
    if (!preview || !player || preview->altColorsCount() == 0) {
        return;
    }
    // Wraps round: with 4 colours, 3 is followed by 0. The campaign's player info keeps the
    // number, and the preview then shows it.
    player->color = (player->color + 1) % preview->altColorsCount();
    preview->SetAltColor(player->color);
}

}  // namespace zentrox
