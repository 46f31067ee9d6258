/*
 * Opens and closes a leaderboard for the selected stage from a side button or the pad. SetInfo
 * records the stage and level, Switch toggles the board and registers a back action with the home
 * menu, and Reflesh requests the stage's wave statistic. Closing from here goes through
 * LeaderboadFadeout, which also withdraws the back action.
 */
#include "screens/lobby/ui_home_ranking.h"

#include "engine/core/format.h"
#include "engine/scene/actions.h"
#include "engine/ui/ui_rect.h"
#include "input/control_manager.h"
#include "online/account/accounts.h"
#include "screens/lobby/ui_leader_board.h"
#include "touch/cursor/ui_touch_cursor.h"

namespace zentrox {

REGISTER_COMPONENT(UIHomeRanking);

void UIHomeRanking::ListFields(FieldList& fields) {
    fields.Add("_leaderBoard", _leaderBoard);
    fields.Add("_switchDialogY", _switchDialogY);
    fields.Add("_switchY", _switchY);
}

void UIHomeRanking::ListActions(ActionList& actions) { actions.Add("Switch", this, &UIHomeRanking::Switch); }

void UIHomeRanking::OnCreate() {
    _childButton = object().children().empty() ? nullptr : Ref<SceneObject>(object().children().front().get());
    if (_childButton) {
        StartRoutine(UITouchCursor::CoAddSideButtonOverray(&_childButton->transform(), [](Ref<SceneObject> overlay) {
            // The negative x scale mirrors the overlay horizontally.
            overlay->transform().SetLocalScale({-1, 1, 1});
        }));
    }
}

bool UIHomeRanking::isOpen() const { return _leaderBoard && _leaderBoard->object().activeSelf(); }

void UIHomeRanking::SetInfo(eStages stage, int level) {
    // Repeating the same pair returns early, so a caller can report the selection again without
    // closing an open board.
    if (stage == _stage && level == _level) {
        return;
    }
    _stage = stage;
    _level = level;
    if (isOpen()) {
        LeaderboadFadeout();
    }
}

void UIHomeRanking::OnFrame() {
    if (!ControlManager::isExists()) {
        return;
    }
    // The cancel input reaches the board's own cursor, which closes it.
    if (ControlManager::Instance()->GetButtonDown(0, eBUTTONS::FaceLeft)) {
        Switch();
    }
}

void UIHomeRanking::Switch() {
    if (isOpen()) {
        LeaderboadFadeout();
        return;
    }
    if (ToInt(_stage) < 0) {
        return;
    }
    _leaderBoard->Activate();
    if (const Ref<UIHome> home = UIHome::Instance()) {
        _backAction = std::make_shared<const std::function<void()>>([self = Ref(this)] {
            if (self && self->isOpen()) {
                // Cleared before the fade-out, so LeaderboadFadeout finds no action to withdraw
                // and does not call RemoveBackAction from inside the action that is running.
                self->_backAction = nullptr;
                self->LeaderboadFadeout();
            }
        });
        home->AddBackAction(_backAction);
    }
    Reflesh();
}

void UIHomeRanking::Reflesh() {
    _leaderBoard->scoreMode = UILeaderBoard::ScoreMode::Wave;
    // Stage number 3 asks for the statistic "3_X"; the level is not part of the name.
    _leaderBoard->GetAround(Format("{0}_X", ToInt(_stage)), nullptr, Accounts::INVALID_SEASON);
}

void UIHomeRanking::LeaderboadFadeout() {
    // The exchange empties the member first, so a second call, such as the one from OnDisable,
    // does not withdraw the same action twice.
    if (const UIHome::BackAction action = std::exchange(_backAction, nullptr); action && UIHome::Instance()) {
        UIHome::Instance()->RemoveBackAction(action);
    }
    if (_leaderBoard && _leaderBoard->object().activeSelf()) {
        _leaderBoard->Fadeout();
    }
}

void UIHomeRanking::SetSwitchDialogPosition(bool on) {
    if (!_childButton) {
        return;
    }
    UiRect& rect = UiRect::Of(*_childButton);
    rect.SetOffset({rect.offset().x, on ? _switchDialogY : _switchY});
}

}  // namespace zentrox
