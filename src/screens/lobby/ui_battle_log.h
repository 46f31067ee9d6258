#pragma once

#include <array>
#include <string>
#include <vector>

#include "battle/log/battle_log.h"
#include "engine/scene/routine.h"
#include "menus/lists/ui_scroll_list.h"
#include "screens/lobby/ui_network_waiting.h"

namespace zentrox {

class Image;
class SceneObject;
class Text;
class TextLocalizerBase;
class Transform;
class UIBattleLogDetails;
class UILeaderBoard;

/// One player of a match: what it played, its name and its rank score.
class UIBattleLogPlayer : public Component {
public:
    virtual void Set(const BattleLog::Player& player);

protected:
    void ListFields(FieldList& fields) override;

private:
    Ref<Image> _creature;
    std::array<Ref<Image>, 2> _gadgets;
    Ref<Text> _name;
    Ref<Text> _score;  ///< optional
};

/// One match in the list: both sides, the rounds won, the result, the date and the rank-score change.
class UIBattleLogElement : public Component {
public:
    /// A negative row number shows none.
    void SetLog(const BattleLog& log, int number);
    /// The newest match, numbered as the first row; nothing without one.
    void SetLog(const BattleLog* newest);
    /// Opens the details on this row's match.
    void OnSelected();

    /// The result text of a match: its key when the language has one, else the fixed word.
    struct Result {
        std::string key;
        std::string word;
        bool won = false;
    };
    static Result ResultOf(const BattleLog& log);

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    virtual void CreateHook();
    virtual void UpdateRankMatch(const BattleLog& log);

    Ref<TextLocalizerBase> _winOrLose;
    Ref<TextLocalizerBase> _score;
    Ref<Text> _no;
    Ref<Text> _date;
    Ref<Text> _rankMatch;  ///< optional on the details panel
    BattleLog _log;

private:
    Ref<UIBattleLogDetails> _details;
    Ref<UIBattleLogPlayer> _player;
    ObjectArray<UIBattleLogPlayer> _players;
    Ref<Transform> _allyParent;
    Ref<Transform> _enemyParent;
    bool _awaked = false;
};

/// The details of one match; after a ranked match it counts the new rank score up or down.
class UIBattleLogDetails : public UIBattleLogElement {
public:
    static inline Ref<UIBattleLogDetails> Instance;

    void Fadeout();

    bool animate = false;  ///< counts the score on the next fill

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnDestroy() override;
    void CreateHook() override;
    void UpdateRankMatch(const BattleLog& log) override;

private:
    Routine AnimateScore(int before, int after);

    Ref<Text> _scoreOld;
    Ref<Text> _scoreNew;
    Ref<SceneObject> _rankRoot;
    Ref<uGuiPadSelection> _padSelection;
    RoutineHandle _animation;
};

/// The player's latest online matches, newest first, with the rank score and the record so far.
class UIBattleLog : public UIScrollList<UIBattleLogElement> {
public:
    void Switch();
    bool isRootActive() const;
    int listCount() const override { return _refreshed ? static_cast<int>(battleLogs.size()) : 1; }
    void Reflesh() override;
    void OnGetStatistics() {}

    std::vector<BattleLog> battleLogs;

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnFrame() override;

private:
    Routine ShowMatchTotal();
    void ShowWaiting(bool waiting);
    /// In place of the summary, while the account service cannot be reached.
    void ShowFailure();

    Ref<Text> _matchTotal;
    Ref<Component> _selector;
    Ref<SceneObject> _buttons;
    Ref<SceneObject> _waitSign;  ///< optional
    Ref<SceneObject> _empty;     ///< optional: says that no online match has been played yet
    Ref<UILeaderBoard> _leaderBoard;
    bool _refreshed = false;
    bool _created = false;
};

}  // namespace zentrox
