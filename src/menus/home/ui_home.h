#pragma once

#include <functional>
#include <memory>

#include "battle/campaign/stage_type.h"
#include "framework/singletons/singleton_behaviour.h"
#include "menus/viewers/model_viewer_creature.h"

namespace zentrox {

class Button;
class Camera;
class RawImage;
class TextLocalizerBase;
class TextLocalizerString;
class UIDialog;
class UIEquipment;
class UIDialogUnlocked;
class UILevelSel;
class UIUnitParam;
class UIUnlockInform;
class uGuiPadSelection;
class UIFollowList;
class UINameInput;
class UnitParamForNetwork;
struct UnitParamForSave;

/// The pages of the home menu, which index its page objects.
NAMED_ENUM(eHomeMenu, int, None = -1, Equip = 0, Enforce = 1, Shop = 2, Fishing = 3, Battle = 4, Network = 5,
           Settings = 6, Data = 7);

/// The menu between campaign battles: the party's previews, the pages, and one back button that closes whatever lies on
/// top. Every page, picker and dialog opened over it pushes its close action, and removes it as it closes.
class UIHome : public SingletonBehaviour<UIHome> {
public:
    /// Closes one page, and by its address tells that page from the others.
    using BackAction = std::shared_ptr<const std::function<void()>>;

    static constexpr int kPartySlots = 2;

    void AddBackAction(BackAction action) { _backActions.push_back(std::move(action)); }
    /// Only if it is still on top.
    void RemoveBackAction(const BackAction& action);
    /// Closes everything, top first.
    void AllBackAction();
    int backActionCount() const { return static_cast<int>(_backActions.size()); }

    /// Closes what lies on top or, with nothing open, asks before it returns to the title.
    void Back();
    /// A tap on the background, which touch screens pass over.
    void BgBack();

    /// Opens a page; the page that is open already closes instead.
    void OnSelectMenu(int index);
    eHomeMenu openPage() const;
    void ToSetting();
    void ToData() { OnSelectMenu(ToInt(eHomeMenu::Data)); }

    /// Shows a unit in a party slot and makes it that slot's choice; none empties the slot (the first keeps its
    /// choice).
    void SetUnit(UnitParamForSave* unit, int slot);
    UnitParamForSave* GetUnit(int slot) const;
    /// Shows a co-op partner's unit, and leaves the save alone.
    void SetUnitNetwork(const UnitParamForNetwork* unit, int slot);
    /// The preview of one of the two party slots, and whether it shows a unit.
    ModelViewerCreature* GetViewModel(int slot) { return &_viewModels.at(slot); }
    bool HasUnit(int slot) const { return GetUnit(slot) != nullptr; }
    void RefleshViewModel(int slot);
    /// It has a model, or one on its way.
    bool IsViewModelExists(int slot) const;
    void SetClearCameraBg(bool clear);

    /// The campaign's choice for the first party slot, and its unit: that one or else the save's first.
    static int selectedUnitId();
    static UnitParamForSave* selectedUnitParam();

    /// The screens of the loadout and upgrade pages; empty when this edition's scene lacks them.
    Ref<UIEquipment> GetEquipment() const;

    /// Opens the level selection; a co-op client says instead that it is ready.
    void SelectBattle();
    /// Opens the co-op page, or asks before it leaves the co-op session.
    void SelectNetwork();
    /// Starts the level that the campaign manager holds; in co-op, once both players are ready.
    void ToBattleScene(bool forceSolo);
    void LoadBattleScene();
    /// Asks before it leaves the online session, then runs the follow-up, if any.
    void AskDiscconect(Callback<> followUp);

    /// Shows the stage's picture behind the previews. Of loads that overlap, the one asked for last is shown.
    void ChangeBackGround(eStages stage);
    void UnloadBackGround(eStages next);

    /// Saves, and changes scene once.
    void LoadScene(const std::string& scene, int tips, bool battle);
    bool isReady() const { return _isReady; }
    /// Puts the cursor on a page's button.
    void FocusPage(eHomeMenu page);
    /// `FocusPage` once every page has closed: a page that closes hands the cursor back to its own button.
    void FocusPageOnceClosed(eHomeMenu page) { StartRoutine(FocusOnceClosed(page)); }

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void Initialize() override;
    Routine OnStartRoutine() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    /// What the battle and co-op buttons read.
    enum class eBattleTextType { Battle, Ready, Cancel };
    enum class eNetworkTextType { Network, Cancel };
    static constexpr float TIME_LIMIT = 30;  ///< seconds a co-op client has to confirm the host's level

    static Routine LogIn();
    Routine LoadBackGround(eStages stage, int request);
    Routine FocusShopOnceClosed();
    Routine FocusOnceClosed(eHomeMenu page);
    Routine RunSettings();
    Routine RunOnceFollowOfferCloses(Callback<> followUp);
    void ReadyAction();
    void ShowUnit(UnitParamForSave* unit, int slot);
    void DrawPreviewWith(int slot, Ref<Camera> camera);
    void ClosePage(int index);
    void ReturnToTitle();
    void UpdateCoopLabels();
    void CountCoopReady();
    bool OpensNetworkPage();

    std::array<ModelViewerCreature, kPartySlots> _viewModels{ModelViewerCreature{*this}, ModelViewerCreature{*this}};
    std::array<int, kPartySlots> _curretUnit{};         ///< the unit id each preview shows; 0 for none
    const UnitParamForNetwork* _partnerUnit = nullptr;  ///< shown in the second preview in place of a saved unit
    std::array<Ref<RawImage>, kPartySlots> _previewImages;
    std::array<Ref<UIUnitParam>, kPartySlots> _uiUnitParams;  ///< optional
    std::vector<Ref<SceneObject>> rootObjects;                ///< by `eHomeMenu`; empty for a page this edition lacks
    std::vector<Ref<Button>> _pageButtons;                    ///< the same
    Ref<uGuiPadSelection> _padSelection;
    Ref<UIDialog> _dialog;
    Ref<UIDialogUnlocked> _dialogUnlock;    ///< optional
    Ref<UIUnlockInform> _unlock;            ///< optional
    Ref<TextLocalizerBase> _partyName;      ///< optional
    Ref<UILevelSel> _stsel;                 ///< optional
    Ref<RawImage> _background;              ///< optional
    Ref<TextLocalizerString> _batteText;    ///< optional: the label of the battle button
    Ref<TextLocalizerString> _networkText;  ///< optional: the label of the co-op button
    Ref<UINameInput> _nameInput;            ///< optional
    Ref<UIFollowList> _followList;          ///< optional: its name entry is closed before anything else goes back
    std::string _settingsSceneName = "settings";

    std::vector<BackAction> _backActions;
    eStages _currentBackGround = eStages::Invarid;
    int _backGroundRequest = 0;  ///< the number of the newest load
    RoutineHandle _settingCo;
    bool _isReady = false;
    bool _done = false;
    eBattleTextType _battleTextType = eBattleTextType::Battle;
    eNetworkTextType _networkTextType = eNetworkTextType::Network;
    float _timeLimit = TIME_LIMIT;
};

}  // namespace zentrox
