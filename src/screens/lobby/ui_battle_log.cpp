/*
 * Shows the stored online matches as a scrolling list, with a details panel for one match and a
 * summary of the player's rank score and record. The list reads the logs afresh on each refresh
 * and gives one to each visible row; a row fills its player entries from a pool and keeps a copy
 * of its match, which it passes to the details panel when selected. That panel is a row itself and
 * replaces only the way the rank score is drawn. The summary comes from the account service
 * through a routine that waits for the login and the score, so the rows appear before it does.
 */
#include "screens/lobby/ui_battle_log.h"

#include <cmath>

#include "battle/log/battle_log_manager.h"
#include "creatures/creature_dictionary.h"
#include "engine/core/format.h"
#include "engine/core/time.h"
#include "engine/scene/actions.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "input/control_manager.h"
#include "menus/pickers/catalogue_display.h"
#include "net/network_manager.h"
#include "online/account/accounts.h"
#include "screens/lobby/ui_leader_board.h"
#include "touch/cursor/pad_selection.h"
#include "touch/cursor/ui_touch_cursor.h"

namespace zentrox {

REGISTER_COMPONENT(UIBattleLogPlayer);
REGISTER_COMPONENT(UIBattleLogElement);
REGISTER_COMPONENT(UIBattleLogDetails);
REGISTER_COMPONENT(UIBattleLog);

namespace {

constexpr Color kWinColor = Color::red;
constexpr Color kLoseColor{0, 1, 1, 1};

bool IsChinese() {
    const eLanguage language = Localization::currentLanguage();
    return language == eLanguage::SimplifiedChinese || language == eLanguage::TraditionalChinese;
}

}  // namespace

// --- A player ------------------------------------------------------------------------------------------------------

void UIBattleLogPlayer::ListFields(FieldList& fields) {
    fields.Add("_creature", _creature);
    fields.Add("_gadgets", _gadgets);
    fields.Add("_name", _name);
    fields.Add("_score", _score);
}

// Fills the entry anew, since a pooled entry may still show another player. An unknown creature,
// an empty hand or an unknown gadget passes a null sprite to ShowIcon, and a score of 0 or less
// hides its label.
void UIBattleLogPlayer::Set(const BattleLog::Player& player) {
    const CreatureDictionary::CreatureInfo* creature =
        CreatureDictionary::Instance()->GetCreatureInfo(player._creature);
    ShowIcon(_creature, creature ? creature->iconSprite() : nullptr);
    for (size_t hand = 0; hand < _gadgets.size(); ++hand) {
        const eGadgetType gadget = player._gadgets.at(hand);
        const auto* info = gadget == eGadgetType::None ? nullptr : GadgetDictionary::Instance()->GetGadgetInfo(gadget);
        ShowIcon(_gadgets.at(hand), info ? info->iconSprite : nullptr);
    }
    _name->SetText(player._name);
    if (_score) {
        _score->object().SetActive(player.score > 0);
        _score->SetText(Accounts::ScoreString(player.score));
    }
    transform().SetLocalScale(Vector3::one);
}

// --- A row ---------------------------------------------------------------------------------------------------------

void UIBattleLogElement::ListFields(FieldList& fields) {
    fields.Add("_details", _details);
    fields.Add("_player", _player);
    fields.Add("_allyParent", _allyParent);
    fields.Add("_enemyParent", _enemyParent);
    fields.Add("_winOrLose", _winOrLose);
    fields.Add("_score", _score);
    fields.Add("_no", _no);
    fields.Add("_date", _date);
    fields.Add("_rankMatch", _rankMatch);
}

void UIBattleLogElement::ListActions(ActionList& actions) {
    actions.Add("OnSelected", this, &UIBattleLogElement::OnSelected);
}

// Makes the player pool once, however often it is called. SetLog calls it too, so a row can be
// filled before anything else has prepared it.
void UIBattleLogElement::CreateHook() {
    if (!std::exchange(_awaked, true)) {
        _players = ObjectArray<UIBattleLogPlayer>(_player);
    }
}

// Wins are the rounds of team P0, losses those of P1, and a round with another winner counts for
// neither. No rounds at all means a disconnected match; a tie such as 1-1 is reported as lost,
// because only more wins than losses make a win.
UIBattleLogElement::Result UIBattleLogElement::ResultOf(const BattleLog& log) {
    if (log._rounds.empty()) {
        return {"ONLINE_DISCONNECTED", "DISCONNECTED", false};
    }
    const auto wins = std::ranges::count(log._rounds, eTEAM_ID::P0, &BattleLog::Round::_winner);
    const auto losses = std::ranges::count(log._rounds, eTEAM_ID::P1, &BattleLog::Round::_winner);
    return wins > losses ? Result{"WORD_YOU_WIN", "WIN", true} : Result{"WORD_YOU_LOSE", "LOSE", false};
}

void UIBattleLogElement::SetLog(const BattleLog* newest) {
    if (newest) {
        SetLog(*newest, 1);
    }
}

void UIBattleLogElement::SetLog(const BattleLog& log, int number) {
    CreateHook();
    _players.Deactivate();
    // Runs on across both sides, so that each player gets a pool entry of their own: with two
    // allies on 0 and 1, the enemies begin at 2.
    int line = 0;
    for (const auto& [players, parent] :
         {std::pair{&log._allies, _allyParent}, std::pair{&log._ememies, _enemyParent}}) {
        for (const BattleLog::Player& player : *players) {
            const Ref<UIBattleLogPlayer> shown = _players.Get(line++);
            // Done on every fill, because an entry that last stood on the ally side may now be
            // needed on the enemy side.
            shown->transform().SetParent(parent, false);
            shown->Set(player);
        }
    }

    const auto wins = std::ranges::count(log._rounds, eTEAM_ID::P0, &BattleLog::Round::_winner);
    const auto losses = std::ranges::count(log._rounds, eTEAM_ID::P1, &BattleLog::Round::_winner);
    // Rows count from 0 and are shown from 1, so number 0 reads "1.".
    _no->object().SetActive(number >= 0);
    _no->SetText(Format("{0}.", number + 1));
    _score->SetText(Format("{0}-{1}", wins, losses));

    const Result result = ResultOf(log);
    // Only the two Chinese languages look the key up; every other language shows the fixed English
    // word.
    _winOrLose->SetText(IsChinese() ? Localization::Get(result.key) : result.word);
    _winOrLose->SetColor(result.won ? kWinColor : kLoseColor);

    const Date& date = log._date;
    _date->SetText(date.isValid() ? Format("{0}/{1}/{2} {3}:{4}", date.year, date.month, date.day, date.hour, date.min)
                                  : "");
    // Virtual: a row writes the change into one label, while the details panel uses separate old
    // and new scores.
    UpdateRankMatch(log);
    // The copy lets OnSelected open this match later without relying on the list's own logs, which
    // a refresh replaces.
    _log = log;
}

void UIBattleLogElement::UpdateRankMatch(const BattleLog& log) {
    if (!_rankMatch) {
        return;
    }
    // A negative score after the match marks one that was not ranked. The score before it is taken
    // from the first ally, or is 0 when no ally was logged.
    const bool ranked = log.rankScoreAfter >= 0;
    _rankMatch->object().SetActive(ranked);
    if (ranked) {
        const int before = log._allies.empty() ? 0 : log._allies.front().score;
        _rankMatch->SetText(
            Format("{0}\u2192{1}", Accounts::ScoreString(before), Accounts::ScoreString(log.rankScoreAfter)));
    }
}

void UIBattleLogElement::OnSelected() {
    if (_details) {
        // Must come before SetLog, which reads the flag through UpdateRankMatch; a match opened
        // from the list shows its new score at once.
        _details->animate = false;
        _details->SetLog(_log, 0);
        _details->object().SetActive(true);
    }
}

// --- The details ---------------------------------------------------------------------------------------------------

void UIBattleLogDetails::ListFields(FieldList& fields) {
    UIBattleLogElement::ListFields(fields);
    fields.Add("_scoreOld", _scoreOld);
    fields.Add("_scoreNew", _scoreNew);
    fields.Add("_rankRoot", _rankRoot);
}

void UIBattleLogDetails::ListActions(ActionList& actions) {
    UIBattleLogElement::ListActions(actions);
    actions.Add("Fadeout", this, &UIBattleLogDetails::Fadeout);
}

void UIBattleLogDetails::OnCreate() {
    Instance = Ref<UIBattleLogDetails>(this);
    CreateHook();
}

// Extends the row's hook, so it also runs from SetLog and must bear repeated calls; the selection
// is looked up only while it is unset.
void UIBattleLogDetails::CreateHook() {
    UIBattleLogElement::CreateHook();
    if (!_padSelection) {
        _padSelection = GetComponent<uGuiPadSelection>();
    }
}

void UIBattleLogDetails::OnDestroy() {
    // Clears the shared reference only if it still points here, so that destroying an older panel
    // does not drop a newer one.
    if (Instance.get() == this) {
        Instance = nullptr;
    }
}

void UIBattleLogDetails::Fadeout() {
    if (_padSelection) {
        _padSelection->FadeOut();
    }
}

void UIBattleLogDetails::UpdateRankMatch(const BattleLog& log) {
    if (log.rankScoreAfter < 0) {
        _rankRoot->SetActive(false);
        return;
    }
    const int before = log._allies.empty() ? 0 : log._allies.front().score;
    _rankRoot->SetActive(true);
    _scoreOld->SetEnabled(true);
    _scoreNew->SetEnabled(true);
    _scoreOld->SetText(Accounts::ScoreString(before));
    _scoreNew->SetText(Accounts::ScoreString(log.rankScoreAfter));
    // A count still running from the previous match would go on overwriting the new score, so it
    // is stopped even when no new one starts. The final score is already in place by then and
    // stays when nothing is animated.
    _animation.Stop();
    if (animate) {
        _animation = StartRoutine(AnimateScore(before, log.rankScoreAfter));
    }
}

// Counts in tenfold score units while the ratio grows by the frame time up to 1: from 100 to 110
// it runs from 1000 to 1100 and shows 1050 halfway. The cap makes the last step land exactly on
// the end value, for rising and falling scores alike.
Routine UIBattleLogDetails::AnimateScore(int before, int after) {
    float ratio = 0;
    while (true) {
        ratio = std::min(ratio + Time::delta(), 1.0f);
        const float shown = std::lerp(static_cast<float>(before) * 10, static_cast<float>(after) * 10, ratio);
        _scoreNew->SetText(std::to_string(static_cast<int>(std::floor(shown))));
        if (ratio >= 1) {
            co_return;
        }
        co_await NextFrame{};
    }
}

// --- The list ------------------------------------------------------------------------------------------------------

void UIBattleLog::ListFields(FieldList& fields) {
    UIScrollList::ListFields(fields);
    fields.Add("_matchTotal", _matchTotal);
    fields.Add("_selector", _selector);
    fields.Add("_buttons", _buttons);
    fields.Add("_waitSign", _waitSign);
    fields.Add("_empty", _empty);
    fields.Add("_leaderBoard", _leaderBoard);
}

void UIBattleLog::ListActions(ActionList& actions) { actions.Add("Switch", this, &UIBattleLog::Switch); }

void UIBattleLog::OnCreate() {
    UIScrollList::OnCreate();
    // Reflesh calls OnCreate as well, so the flag keeps the side button routine from being started
    // again; the base call above it is repeated each time.
    if (!std::exchange(_created, true)) {
        StartRoutine(UITouchCursor::CoAddSideButtonOverray(_buttons->transform()));
    }
}

bool UIBattleLog::isRootActive() const { return _root && _root->isActive(); }

void UIBattleLog::Switch() {
    if (isRootActive()) {
        _root->FadeOut();
        if (UIBattleLogDetails::Instance) {
            UIBattleLogDetails::Instance->Fadeout();
        }
        // The board's switch goes with the history, and would leave it open with nothing to close it.
        if (_leaderBoard && _leaderBoard->isActiveAndEnabled()) {
            _leaderBoard->Fadeout();
        }
    } else {
        _root->FadeIn();
        Reflesh();
    }
}

void UIBattleLog::OnFrame() {
    const Ref<UIBattleLogDetails> details = UIBattleLogDetails::Instance;
    const bool detailsOpen = details && details->isActiveAndEnabled();
    const bool open = isRootActive();
    const bool online = NetworkManager::isExists() && NetworkManager::Instance()->networkType() == eNetworkType::Inet;
    // The buttons need an internet session and closed details. Once the list is open they stay
    // whatever the selector does; while it is closed, an active selector hides them.
    const bool buttons = online && !detailsOpen && (open || !(_selector && _selector->isActiveAndEnabled()));
    _buttons->SetActive(buttons);
    // An open details panel or leaderboard keeps the input to itself: the list neither switches
    // nor scrolls beneath it.
    if (detailsOpen || (_leaderBoard && _leaderBoard->isActiveAndEnabled())) {
        return;
    }
    if (ControlManager::isExists() && buttons) {
        if (ControlManager::Instance()->GetButtonDown(0, eBUTTONS::FaceLeft)) {
            Switch();
        }
    } else if (open) {
        // Reached when the buttons are gone, as after the internet session ends, so the list does
        // not stay open without its switch.
        _root->FadeOut();
    }
    // Asked again rather than taken from `open`, since the switch above may just have changed it.
    if (isRootActive()) {
        UIScrollList::OnFrame();
    }
}

void UIBattleLog::Reflesh() {
    OnCreate();
    object().SetActive(true);
    _matchTotal->SetText("");
    battleLogs = BattleLogManager::GetLogs();
    // From here on listCount gives the real number of logs instead of the placeholder 1.
    _refreshed = true;
    const int count = static_cast<int>(battleLogs.size());
    _elements.Deactivate();
    if (_empty) {
        _empty->SetActive(count == 0);
    }
    for (int row = 0; row < std::min(_elementLimit, count); ++row) {
        // The logs are stored oldest first and index 0 is the newest, hence the reversed lookup.
        // With 12 logs and _topIndex 10, row 3 gets index 13 % 12 = 1, which is battleLogs[10],
        // numbered "2.". With no logs the loop does not run, so nothing is divided by zero.
        const int index = (_topIndex + row) % count;
        _elements.Get(row)->SetLog(battleLogs[count - 1 - index], index);
    }
    if (_root && _root->lineCount() > 0) {
        // The first line of the pad selection is rebuilt from the rows now in use, so the cursor
        // does not keep rows of an earlier fill.
        uGuiPadSelection::Controls& line = _root->selection().front()._selectable;
        line.clear();
        _elements.GetSelectables(line);
    }
    StartRoutine(ShowMatchTotal());
}

Routine UIBattleLog::ShowMatchTotal() {
    if (!Accounts::isReady()) {
        ShowWaiting(true);
        Accounts::StartLogin();
        co_await Until{[] { return Accounts::isReady(); }};
    }
    // The account service tries a failed login, or a failed read of the rank score, again now and then: until one
    // succeeds, the summary says that the service cannot be reached, and fills in once it can.
    bool unreachable = false;
    // The condition also updates the display each time it is polled. Capturing `unreachable` by
    // reference works because the local lives in the routine's frame across the wait; once true it
    // stays true, so a new login attempt does not bring the waiting sign back.
    co_await Until{[this, &unreachable] {
        if (Accounts::rankMatchScoreLoaded()) {
            return true;
        }
        unreachable = unreachable || Accounts::loginState() == LoginState::HasError || Accounts::rankMatchScoreFailed();
        if (unreachable) {
            ShowFailure();
        } else {
            ShowWaiting(true);
        }
        return false;
    }};
    std::string summary = Localization::Get("ONLINE_RANKMATCH_SCORE") + ": " +
                          Accounts::ScoreString(Accounts::rankMatchScore()) + "\n" +
                          Format(Localization::Get("VS_SEASON_COUNT"), Accounts::rankMatchWinCount(),
                                 Accounts::rankMatchBattleCount(), Accounts::rankWinPercent());
    const int stored = static_cast<int>(battleLogs.size());
    ShowWaiting(true);
    // The answer may come after the list is gone, so the callback holds a reference it can test
    // and its own copies of the summary and the count. The larger number wins: a counter of 3 with
    // 8 stored matches shows 8, a counter of 50 shows 50.
    Accounts::GetAccountValue(eAccountValue::VersusCount, [self = Ref<UIBattleLog>(this), summary,
                                                           stored](int counter) {
        if (!self) {
            return;
        }
        // A counter that could not be read is no count: the stored matches alone would pass for the total.
        const std::string total = counter < 0 ? Localization::Get("UI_SPMONEY_ERROR")
                                              : Format(Localization::Get("VS_TOTAL_COUNT"), std::max(counter, stored));
        self->_matchTotal->SetText(summary + "\n \n" + total);
        self->ShowWaiting(false);
    });
}

void UIBattleLog::ShowWaiting(bool waiting) {
    if (_waitSign) {
        _waitSign->SetActive(waiting);
    }
}

void UIBattleLog::ShowFailure() {
    ShowWaiting(false);
    _matchTotal->SetText(Localization::Get("UI_SPMONEY_ERROR"));
}

}  // namespace zentrox
