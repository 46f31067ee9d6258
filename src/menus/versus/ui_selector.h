#pragma once

#include <array>
#include <vector>

#include "creatures/creature_type.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "menus/versus/stage_background.h"
#include "menus/versus/ui_selector_base.h"
#include "net/session_types.h"

namespace zentrox {

class Button;
class MessageReader;
class PlayerInfo;
class TextLocalizerBase;
class UIDialog;
class UIFollowList;
class UINagara;
class UIStageSel;
class UIVersusSettings;
class UiRect;

/// The versus selection: up to four players choose a creature and two gadgets each, the first pad also chooses for the
/// computer and picks the stage, and then the battle loads. The set-up panel lies over it and says when it runs.
class UISelector : public UISelectorBase {
public:
    /// Ahead of the menu cursors, so that the press that closes one of them is not read here as well.
    static constexpr int kPriority = -10;
    static constexpr eGameMode gameMode = eGameMode::Versus;
    static constexpr int kMaxPlayers = 4;

    /// Where a slot's player is. `BACK` is the first player on the back button.
    MEMBER_ENUM(eSTATE, int, BACK = -1, CREATURE_SEL, GADGET_R, GADGET_L, STAGE, FINISHED);

    static bool isOnline();
    static bool isRankMatch();
    static PlayerInfo& GetPlayerInfo(int slot);
    static eCreatureType GetCreature(int slot);
    static eGadgetType GetGadget(int slot, int hand);
    /// The stage that this device shows.
    static int stageIndex() { return _stageIndex; }

    int playerCount() const override;
    void SetPlayerCount(int count) override;
    bool isReady() const { return _isReady; }
    /// A picker of the first slot is open.
    bool isSelectionActive() const;
    /// More than one player chooses on this screen at once.
    bool isSharedByPads() const;
    /// The first pad, and the pointer, choose for this slot.
    static bool IsEditedByFirstPad(int slot);

    /// Starts the selection, or starts it over.
    void OnActive();
    /// Stops it while the set-up is shown.
    void Deactivate();
    void Back();
    bool BackScene();
    /// Gives the back button the focus again, if the first player was on it.
    void SelectBack();
    void ShowBackButton(bool shown);
    /// The scene is about to be left, so nothing more starts from here.
    void MarkDone() { _done = true; }
    /// Keeps the stage shown as the one that the players settled on.
    static void StageCache();
    /// Readies a slot's player for the battle: its growth, its skills and its name.
    static void PrepareSlot(int slot);

    eSTATE GetPlayerState(int slot) const { return playerStates.at(slot); }
    void SetPlayerState(int slot, eSTATE state);
    /// A `local` change is one made on this device, of which the others must hear.
    void SetCreature(int slot, eCreatureType type, bool local = true);
    void SetNextCreature(int slot);
    const GadgetDictionary::GadgetInfo* SetGadget(int slot, int hand, eGadgetType type, bool local, bool checkTwoHand);
    void SetOwnerName(int slot, std::string text);
    /// For the slot that the first pad is editing.
    void ChangeColor();

    void SetStage(int stage, bool local);
    /// Opens the stage grid. A choice there moves the first pad on to "To battle!", and finishes another pad's slot.
    void ChangeStage(int pad, int slot);

    /// Finishes all of this device's players at once.
    void Finish();
    /// Asks for the practice arena's stage and opponent, then takes the first player's loadout there alone.
    void Practice();
    void StartPractice();

    void ToggolePlayerVariable();
    void TeamChange();

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    Routine OnStartRoutine() override;
    void OnStep() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

    Seat CalcTeamAndTarget(int slot) const override;

private:
    static constexpr std::string_view stagePrefs = "versusStageIndex";
    static constexpr float TIME_LIMIT = 40;  ///< seconds that one side may keep the other waiting

    /// One pad's menu presses in this frame.
    struct Presses;
    struct PlayerRecord;

    void RefleshCreatures();
    void ApplyChoices(int slot, bool local);
    void OpenPanel(int slot);
    std::string OwnerName(int slot);
    void ShowPanelsInUse();
    void UpdateCAnvasGrpup();
    void RefleshTraining();
    bool AcceptsInput();

    static int GetRightFromState(eSTATE state) { return (ToInt(state) - 1) ^ 1; }
    void ReadPads();
    void StepPad(int pad, int slot);
    void ReadShoulders(int pad, UISelectorElement& panel);
    void StepCreature(int pad, int slot, const Presses& presses);
    void StepGadget(int pad, int slot, const Presses& presses);
    void StepStage(int pad, int slot, const Presses& presses);
    /// Below the stage, the first pad's cursor may rest on "To battle!", where a decide finishes the slot.
    void StepFight(int slot, const Presses& presses);
    void SetOnFight(int slot, bool on);
    void CycleGadget(int slot, int hand, int step);
    void NextPlayerState(int slot, int pad);
    void ReturnToPreviousSlot();
    void ShowHighlight(int slot, eSTATE state, bool on);
    void RefleshStageHighlight();

    static void RestoreStage();
    void OnClickedStage() { ChangeStage(0, mainPlayerOparateIndex); }
    void CycleStage(int step);
    /// With `clear`, the panels also forget what other devices have shown.
    void RefleshStage(bool clear);
    Routine LoadBackGround(bool clear);
    void CheckBgSame();

    /// The slot has a say in when the battle starts.
    bool IsPresent(int slot) const;
    void CheckDone();
    void Done();
    int VoteForStage();
    static void CheckRandom();
    void LoadBattleStage();
    void LoadScene(const std::string& scene);
    int CountCompleteSides();
    void SetTimeCount(float seconds);
    void SetTimeCountActive(bool active);

    void AddSideButtons();
    Routine RegisterHandlers();
    void RemoveHandlers();
    void FollowSession();
    void RefleshNagara();
    void OnRecvRules();
    void OnDisconnected(int client, eDisconnectReason reason);
    void ResetSlot(int slot);

    void SendSelector(uint8_t reply);
    void RecvSelector(MessageReader& reader);
    void ShowRemotePlayer(int slot, const PlayerRecord& record);
    void SendVersusStart();
    void RecvVersusStart(MessageReader& reader);
    void OnRecvProfile();
    void RefleshElements();

    static inline int _stageIndex = 0;
    static inline int _stageCache = -1;  ///< the last stage that the players settled on

    Ref<UIVersusSettings> _vs;
    Ref<UIStageSel> _stageSel;
    Ref<Button> _stageButton;
    float _stageButtonWidth = 0;  ///< canvas units, as the content gives it
    Ref<Button> _fightButton;
    Ref<TextLocalizerBase> _stageName;
    Ref<RawImage> _bgImage;
    Ref<Button> _backButton;
    Ref<UIDialog> _dialog;  ///< this and the rest are optional
    Ref<UIDialog> _practiceDialog;
    Ref<UINagara> _nagara;
    Ref<UIFollowList> _followList;
    Ref<SceneObject> _training;
    Ref<SceneObject> _watchScreen;
    std::vector<Ref<SceneObject>> _choosingControls;  ///< the players' buttons and hints, which a watcher is not shown
    std::vector<Ref<SceneObject>> _cpuLevelHints;     ///< shown offline only: online every seat is a player
    Ref<UiRect> _teamChangeButton;
    Ref<TextLocalizerBase> _timeCount;

    std::array<eSTATE, kMaxPlayers> playerStates{};
    std::array<int, kMaxPlayers> selectedStages{};  ///< what each remote slot's device shows
    std::array<bool, kMaxPlayers> isReceived{};
    int mainPlayerOparateIndex = 0;  ///< the slot that the first pad is editing
    bool isNetworkDirty = false;     ///< the other devices have yet to hear of a change
    bool _isReady = false;
    bool isActivated = false;
    bool _done = false;
    bool _isStageLit = false;
    bool _isOnFight = false;  ///< the first pad's cursor is on "To battle!" while its slot is on the stage
    bool _isFightLit = false;
    float _timeLimit = TIME_LIMIT;

    StageBackground _background;
    RoutineHandle _loadBackgroundCo;
    bool _backGroundLoaded = false;
};

}  // namespace zentrox
