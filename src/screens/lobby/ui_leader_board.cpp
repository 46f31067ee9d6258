/*
 * Shows pages of ranked scores and lets the player move through them with buttons or the pad. A
 * request sets the waiting flag, and its answer goes to Reflesh, which stores the page, fills the
 * pooled rows and notes the first and last positions that paging starts from. While the flag is
 * set, the button and pad handlers send no further request. A second component opens such a board
 * for the rank score and decides when its switch is available.
 */
#include "screens/lobby/ui_leader_board.h"

#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/actions.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "input/control_manager.h"
#include "net/network_manager.h"
#include "screens/lobby/ui_dialog_network.h"
#include "screens/lobby/ui_network.h"
#include "touch/cursor/ui_touch_cursor.h"
#include "touch/glyphs/platform_sprite_manager.h"

namespace zentrox {

REGISTER_COMPONENT(UILeaderBoardElement);
REGISTER_COMPONENT(UILeaderBoard);
REGISTER_COMPONENT(UIRankMatchBoard);

void UILeaderBoardElement::ListFields(FieldList& fields) {
    fields.Add("_position", _position);
    fields.Add("_name", _name);
    fields.Add("_time", _time);
    fields.Add("_icons", _icons);
    fields.Add("_mineColor", _mineColor);
    fields.Add("_othersColor", _othersColor);
}

std::string UILeaderBoardElement::TimeString(float seconds) {
    // Rounding to whole centiseconds before splitting lets a carry reach the minutes: 59.999
    // becomes 6000 and reads 1:00.00, while 83.456 becomes 8346 and reads 1:23.46.
    const int centiseconds = static_cast<int>(std::lround(seconds * 100));
    return Format("{0}:{1:D2}.{2:D2}", centiseconds / 6000, centiseconds / 100 % 60, centiseconds % 100);
}

void UILeaderBoardElement::SetScore(const LeaderBoardScore& score, ScoreMode mode) {
    // Positions count from zero, so position 0 is shown as 1.
    _position->SetText(std::to_string(score.Position + 1));
    _name->SetText(score.Name);
    switch (mode) {
        case ScoreMode::Wave:
            _time->SetText(Format(Localization::Get("UI_WAVE"), score.Score));
            break;
        case ScoreMode::Score:
            _time->SetText(Accounts::ScoreString(score.Score));
            break;
        case ScoreMode::Time:
            _time->SetText(TimeString(score.fTime()));
            break;
    }
    const Color color = score.Mine ? _mineColor : _othersColor;
    for (Text* text : {_position.get(), _name.get(), _time.get()}) {
        text->SetColor(color);
    }
    ShowParty(score._voskData);
}

void UILeaderBoardElement::ShowParty(const std::optional<PartyData>& party) {
    // The loop runs over the icons, not the units, because rows are reused: a party of three on
    // four icons must also hide the fourth, which an earlier score may have left visible.
    for (int index = 0; index < std::ssize(_icons); ++index) {
        const bool shown = party && index < std::ssize(party->_units);
        _icons[index]->object().SetActive(shown);
        if (shown) {
            _icons[index]->SetUnit(party->_units[index]);
        }
    }
}

void UILeaderBoard::ListFields(FieldList& fields) {
    UIScrollList::ListFields(fields);
    fields.Add("_position", _position);
    fields.Add("_posButton", _posButton);
    fields.Add("_season", _season);
    fields.Add("_empty", _empty);
    fields.Add("_upScrollButton", _upScrollButton);
    fields.Add("_downScrollButton", _downScrollButton);
}

void UILeaderBoard::ListActions(ActionList& actions) {
    actions.Add("TopOrAround", this, &UILeaderBoard::TopOrAround);
    actions.Add("UpScroll", this, &UILeaderBoard::UpScroll);
    actions.Add("DownScroll", this, &UILeaderBoard::DownScroll);
}

void UILeaderBoard::OnCreate() {
    UIScrollList::OnCreate();
    // Applies the starting mode so that the label and button picture agree with it before any page
    // is requested.
    SetPositionMode(_positionMode);
}

void UILeaderBoard::SetPositionMode(PositionMode mode) {
    _positionMode = mode;
    // The button names the view that it switches to.
    const bool top = mode == PositionMode::Top;
    _position->SetKey(top ? "RANKING_CURRENT" : "RANKING_TOP");
    if (_posButton) {
        const Ref<PlatformSpriteManager> pictures = PlatformSpriteManager::Instance();
        // These buttons must match OnFrame, where RB leads to the rows around the player and LB to
        // the top. Without a sprite manager the picture becomes an empty sprite.
        _posButton->SetSprite(pictures ? pictures->GetButton(top ? eBUTTONS::RB : eBUTTONS::LB, true, 0) : Sprite{});
    }
}

void UILeaderBoard::Wait() {
    _curWaiting = true;
    UINetworkWaiting::Activate(_waiting, false);
}

void UILeaderBoard::DeWait() {
    _curWaiting = false;
    UINetworkWaiting::Deactivate(_waiting);
}

void UILeaderBoard::OnDisable() {
    // Ends a wait still in progress, so that the waiting notice does not outlast the board.
    if (_curWaiting) {
        DeWait();
    }
}

void UILeaderBoard::GetAround(const std::string& statisticsName, std::function<void()> onGet, int season) {
    Log::Info("GetAround:{0}", statisticsName);
    // Kept for later paging; the button and pad handlers do nothing while this name is empty.
    _statisticsName = statisticsName;
    SetPositionMode(PositionMode::Around);
    _searchPosition = -1;
    Activate();
    Wait();
    Accounts::GetLeaderboardAroundPlayer(
        statisticsName, _elementLimit,
        [self = Ref<UILeaderBoard>(this), onGet = std::move(onGet), season](
            std::optional<std::vector<LeaderBoardScore>> scores, int answered) {
            // The answer comes later, when the board may already be gone.
            if (!self) {
                return;
            }
            self->Reflesh(std::move(scores), answered);
            if (answered >= 0) {
                // Only a request for the current season reveals which number that is; asking for a
                // particular season leaves currentSeason alone.
                if (season == Accounts::INVALID_SEASON) {
                    self->currentSeason = answered;
                }
                self->_diplaySeason = answered;
                self->UpdateSeason();
            }
            // Runs after a failed fetch too, since Reflesh has dealt with missing scores by then.
            if (onGet) {
                onGet();
            }
        },
        season);
}

void UILeaderBoard::GetLearderBoard(int position) {
    Wait();
    _searchPosition = position;
    Accounts::GetLeaderboard(
        _statisticsName, position, _elementLimit,
        [self = Ref<UILeaderBoard>(this)](std::optional<std::vector<LeaderBoardScore>> scores, int season) {
            if (self) {
                self->Reflesh(std::move(scores), season);
            }
        },
        _diplaySeason);
}

// Fetches the player's surroundings for the statistic already chosen. Unlike GetAround it neither
// activates the board nor changes the mode, so callers set the mode first.
void UILeaderBoard::FetchAround() {
    Wait();
    _searchPosition = -1;
    Accounts::GetLeaderboardAroundPlayer(
        _statisticsName, _elementLimit,
        [self = Ref<UILeaderBoard>(this)](std::optional<std::vector<LeaderBoardScore>> scores, int season) {
            if (self) {
                self->Reflesh(std::move(scores), season);
            }
        },
        Accounts::INVALID_SEASON);
}

void UILeaderBoard::UpdateSeason() {
    if (_season) {
        _season->SetText("");
    }
}

void UILeaderBoard::Reflesh(std::optional<std::vector<LeaderBoardScore>> scores, int season) {
    UIScrollList::OnCreate();
    object().SetActive(true);
    // Read before DeWait clears the flag. It tells an awaited answer from a plain redraw, and only
    // the former may raise the error dialog below.
    const bool fetched = _curWaiting;
    if (_curWaiting) {
        DeWait();
    }
    // Paging past either end brings an empty page: the page shown stays, and is known to be the last.
    bool last = false;
    // With ten rows a page, a request at 20 that comes back empty keeps the page 10 to 19, returns
    // _searchPosition to 10 and hides the down button. If no rows were shown before, the empty
    // answer is kept and leads to the empty notice.
    if (scores && scores->empty() && _scores && !_scores->empty()) {
        scores = _scores;
        _searchPosition = _currentPositionTop;
        last = true;
    }
    _scores = std::move(scores);
    _diplaySeason = season;
    // Releases the old rows first, or a short page would leave rows of a longer one visible
    // beneath it.
    _elements.Deactivate();
    // No value means that the fetch failed, whereas an empty vector is a valid board without
    // scores.
    if (!_scores) {
        if (_empty) {
            _empty->SetActive(false);
        }
        Fadeout();
        // The board closes; without a word the player's press would seem to have done nothing.
        if (const Ref<UIDialogNetwork> dialog = UIDialogNetwork::Instance(); dialog && fetched) {
            dialog->PutConfirm(Localization::Get(LocalizedTextKey::UI_SPMONEY_ERROR), nullptr);
        }
        return;
    }
    const int count = static_cast<int>(_scores->size());
    if (_empty) {
        _empty->SetActive(count == 0);
    }
    // An empty page skips the loop, so the remainder is never taken by zero. The remainder wraps
    // the list round: with five scores, at least five rows and a _topIndex of 3, the rows show
    // scores 3, 4, 0, 1 and 2.
    for (int row = 0; row < std::min(_elementLimit, count); ++row) {
        _elements.Get(row)->SetScore((*_scores)[(row + _topIndex) % count], scoreMode);
    }
    // front() and back() need at least one score, so an empty page leaves both positions as they
    // were.
    if (count > 0) {
        _currentPositionTop = _scores->front().Position;
        _currentPositionBottom = _scores->back().Position;
    }
    _upScrollButton->SetActive(_currentPositionTop > 0 || _searchPosition > 0);
    // A page short of its rows ends the board, so there is nothing further down to page to.
    _downScrollButton->SetActive(!last && count >= _elementLimit);
}

void UILeaderBoard::TopOrAround() {
    if (_curWaiting || _statisticsName.empty()) {
        return;
    }
    if (_positionMode != PositionMode::Top) {
        SetPositionMode(PositionMode::Top);
        GetLearderBoard(0);
    } else {
        SetPositionMode(PositionMode::Around);
        FetchAround();
    }
}

void UILeaderBoard::UpScroll() {
    if (!_curWaiting && !_statisticsName.empty()) {
        // With ten rows a page, a page starting at 25 goes up to 15, and one starting at 4 goes to
        // 0 instead of below it.
        GetLearderBoard(std::max(_currentPositionTop - _elementLimit, 0));
    }
}

void UILeaderBoard::DownScroll() {
    if (!_curWaiting && !_statisticsName.empty()) {
        // Continues right after the last row shown: a page ending at position 19 is followed by
        // one from 20.
        GetLearderBoard(_currentPositionBottom + 1);
    }
}

void UILeaderBoard::OnFrame() {
    UIScrollList::OnFrame();
    if (_statisticsName.empty() || _curWaiting || !ControlManager::isExists()) {
        return;
    }
    ControlManager& controls = *ControlManager::Instance();
    // The chain handles at most one input a frame, so one frame sends at most one request. LB and
    // RB each go to a fixed view, and pressing the one for the view already shown falls through to
    // the scroll inputs.
    if (controls.GetButtonDown(0, eBUTTONS::LB) && _positionMode != PositionMode::Top) {
        SetPositionMode(PositionMode::Top);
        GetLearderBoard(0);
    } else if (controls.GetButtonDown(0, eBUTTONS::RB) && _positionMode != PositionMode::Around) {
        SetPositionMode(PositionMode::Around);
        FetchAround();
    } else if (controls.GetGuiInputDown(eGUI_INPUT::UP, 0)) {
        UpScroll();
    } else if (controls.GetGuiInputDown(eGUI_INPUT::DOWN, 0)) {
        DownScroll();
    }
}

void UIRankMatchBoard::ListFields(FieldList& fields) {
    fields.Add("_leaderboard", _leaderboard);
    fields.Add("_battleLogObj", _battleLogObj);
    fields.Add("_battleLogDetails", _battleLogDetails);
    fields.Add("_userList", _userList);
    fields.Add("_button", _button);
}

void UIRankMatchBoard::ListActions(ActionList& actions) {
    actions.Add("SwitchReaderBoard", this, &UIRankMatchBoard::SwitchReaderBoard);
}

void UIRankMatchBoard::OnCreate() { StartRoutine(UITouchCursor::CoAddSideButtonOverray(_button->transform())); }

Routine UIRankMatchBoard::OnStartRoutine() {
    // rankMatchExists is asked only once, so the routine waits for the network manager before
    // relying on the answer.
    co_await Until{[] { return NetworkManager::isExists(); }};
    if (!NetworkManager::rankMatchExists()) {
        object().SetActive(false);
    }
}

void UIRankMatchBoard::OnFrame() {
    if (!ControlManager::isExists()) {
        return;
    }
    const Ref<NetworkManager> session = NetworkManager::Instance();
    const bool ranked = session && session->networkType() == eNetworkType::Inet &&
                        session->sessionType() == eSessionType::RankMatch && session->IsConnected();
    // Either part of the match history keeps the switch available even without a ranked session.
    const bool enabled = ranked || (_battleLogObj && _battleLogObj->isActive()) ||
                         (_battleLogDetails && _battleLogDetails->activeInHierarchy());
    if (_userList) {
        // The user list and the switch take turns: whenever one is shown, the other is hidden.
        _userList->SetActive(!enabled);
    }
    _button->SetActive(enabled);
    if (enabled && ControlManager::Instance()->GetButtonDown(0, eBUTTONS::FaceUp)) {
        SwitchReaderBoard();
    }
}

void UIRankMatchBoard::SwitchReaderBoard() {
    // An open board is faded out; otherwise the score mode is set before the request, because
    // Reflesh formats the rows with it.
    if (_leaderboard->isActiveAndEnabled()) {
        _leaderboard->Fadeout();
    } else {
        _leaderboard->scoreMode = UILeaderBoard::ScoreMode::Score;
        _leaderboard->GetAround("RANKMATCH", nullptr, Accounts::INVALID_SEASON);
    }
}

}  // namespace zentrox
