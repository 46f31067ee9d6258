#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math/color.h"
#include "menus/lists/ui_scroll_list.h"
#include "online/account/account_records.h"
#include "online/account/accounts.h"
#include "screens/lobby/ui_network_waiting.h"

namespace zentrox {

class Image;
class SceneObject;
class Text;
class TextLocalizerString;
class UIPlayerIcon;

/// One row of a leaderboard.
class UILeaderBoardElement : public Component {
public:
    MEMBER_ENUM(ScoreMode, int, Time, Wave, Score);

    void SetScore(const LeaderBoardScore& score, ScoreMode mode);
    /// A time in centiseconds, as a leaderboard shows it.
    static std::string TimeString(float seconds);

protected:
    void ListFields(FieldList& fields) override;

private:
    /// The party's creatures, each on one icon; none hides them all.
    void ShowParty(const std::optional<PartyData>& party);

    Ref<Text> _position;
    Ref<Text> _name;
    Ref<Text> _time;
    std::vector<Ref<UIPlayerIcon>> _icons;  ///< optional: the creatures of the row's party
    Color _mineColor = Color::yellow;
    Color _othersColor = Color::white;
};

/// A page of one statistic's leaderboard: its top, or the rows around the player, paged by fetching further pages.
class UILeaderBoard : public UIScrollList<UILeaderBoardElement> {
public:
    using ScoreMode = UILeaderBoardElement::ScoreMode;
    MEMBER_ENUM(PositionMode, int, Around, Top);

    /// Opens the list around the player; `onGet` follows the page. Season -1 is the current one.
    void GetAround(const std::string& statisticsName, std::function<void()> onGet, int season);
    /// A page from `position` of the statistic shown.
    void GetLearderBoard(int position);
    /// Shows a page that has come; none closes the list.
    void Reflesh(std::optional<std::vector<LeaderBoardScore>> scores, int season);
    void Reflesh() override { Reflesh(_scores, Accounts::INVALID_SEASON); }

    void TopOrAround();
    void UpScroll();
    void DownScroll();

    int listCount() const override { return _scores ? static_cast<int>(_scores->size()) : 1; }
    ScoreMode scoreMode = ScoreMode::Wave;
    PositionMode positionMode() const { return _positionMode; }
    void SetPositionMode(PositionMode mode);
    bool isWaiting() const { return _curWaiting; }
    int currentPositionTop() const { return _currentPositionTop; }
    int currentPositionBottom() const { return _currentPositionBottom; }

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void Wait();
    void DeWait();
    void FetchAround();
    void UpdateSeason();

    Ref<TextLocalizerString> _position;
    Ref<Image> _posButton;    ///< optional
    Ref<Text> _season;        ///< optional
    Ref<SceneObject> _empty;  ///< optional: says that the board has no scores yet
    Ref<SceneObject> _upScrollButton;
    Ref<SceneObject> _downScrollButton;

    PositionMode _positionMode = PositionMode::Around;
    std::string _statisticsName;
    std::optional<std::vector<LeaderBoardScore>> _scores;
    int currentSeason = -1;
    int _diplaySeason = -1;
    int _searchPosition = -1;  ///< where the last page from the top began; -1 for a page around the player
    int _currentPositionTop = 0;
    int _currentPositionBottom = 0;
    bool _curWaiting = false;
    UINetworkWaiting::CancelAction _waiting = std::make_shared<const std::function<void()>>();
};

/// The rank-score leaderboard of the online lobby and the match history, switched by its button or the pad's top face
/// button while the player is in a ranked session or reads the history.
class UIRankMatchBoard : public Component {
public:
    void SwitchReaderBoard();

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    Routine OnStartRoutine() override;
    void OnFrame() override;

private:
    Ref<UILeaderBoard> _leaderboard;
    Ref<UIScrollListBase> _battleLogObj;
    Ref<SceneObject> _battleLogDetails;
    Ref<SceneObject> _userList;  ///< optional
    Ref<SceneObject> _button;
};

}  // namespace zentrox
