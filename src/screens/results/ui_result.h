#pragma once

#include <string>

#include "battle/battle_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace zentrox {

class TextLocalizerBase;
class UIDialogHelper;
class UILeaderBoard;
class UIPlayAds;
class UIUserNameInput;

/// The result panel of a campaign level. A win records the clear, shows the time and the souls earned and offers the
/// next level, or the ending after the last; a loss or a draw offers to continue, with a helper at normal difficulty;
/// an endless level reports the wave reached to its leaderboard.
///
/// It also keeps the campaign's continue state, which outlives the reloads of a retried level: the spawner, the air
/// strike and the clear records read it.
class UIResult : public Component {
public:
    /// Who helps in the next attempt: an ally under the computer's control, or the air strike.
    enum eHelperType : int { None = 0, Assistant = 1, Air = 2 };

    /// Forgets the retries and the helpers: a level is started afresh, left, or won.
    static void ClearContinueCount();
    /// The level's label after the stage's: its number or "X", and the difficulty in brackets.
    static std::string GetLevelString();
    /// The statistic of the current stage's endless level.
    static std::string LeaderBoardKey();

    /// Retries of the current level after losses.
    static inline int continueCount = 0;
    /// The helper of the next attempt.
    static inline eHelperType helperEnable = None;
    /// Helper offers taken since the last reset: the spawner brings helper entry `helperIndex` - 1, and the air strike
    /// grows with it.
    static inline int helperIndex = 0;

    /// The continue button: the next level, the ending, or another try.
    void Continue();
    /// Back to the level selection.
    void Retreat();
    void ShowReaderBoard();
    /// Pays the souls of the win a second time, counting up over a second of real time; a failed video says so.
    void OnAdFinished(bool success, int money);

    bool isContinueActive() const;
    void SetContinueActive(bool active);
    bool leaderBoardButtonActive() const;
    void SetLeaderBoardButtonActive(bool active);
    bool isLose() const { return _lose; }
    bool isEnding() const { return _ending; }

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    Routine OnStartRoutine() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    bool BeforeOnWin(const BattleManager::Completion& done);
    void OnWin();
    void OnLose();
    void ShowResult();
    /// After a win, while the stage-clear video has views left: the offer to pay the level's souls again.
    void OfferAdvert();
    void Next();
    void RetreatReal();
    /// Reloads the level for another try with that helper.
    void Retry(eHelperType helper);
    /// Offers a helper for the retry; false when there is none to offer.
    bool OfferHelper();
    void UploadWaveScore(std::function<void()> then);
    int waveReached() const;
    Routine CountUp(int money);
    Routine TellAdFailed();

    Ref<TextLocalizerBase> _title;
    Ref<TextLocalizerBase> _time;
    Ref<TextLocalizerBase> _money;
    Ref<TextLocalizerBase> _continue;
    Ref<SceneObject> _continueGroup;  ///< shown with the continue button
    Ref<SceneObject> _finish;         ///< shown after a win
    Ref<SceneObject> _winningEffect;  ///< optional
    AssetRef<AudioClip> _bgmWin;
    AssetRef<AudioClip> _bgmWinIntro;  ///< optional: played once before the piece loops
    AssetRef<AudioClip> _bgmLose;
    AssetRef<AudioClip> _bgmLoseIntro;    ///< optional
    Ref<UILeaderBoard> uiLeaderBoard;     ///< optional
    Ref<SceneObject> _leaderBoardButton;  ///< optional
    Ref<SceneObject> _newRecords;         ///< optional
    Ref<UIUserNameInput> _nameInput;      ///< optional
    Ref<TextLocalizerBase> _spmoneyGet;   ///< optional
    Ref<UIDialogHelper> _dialogHelper;    ///< optional
    Ref<UIPlayAds> _adsButton;            ///< optional

    bool _lose = false;
    bool autoUploaded = false;
    bool _ending = false;
    bool _done = false;
};

}  // namespace zentrox
