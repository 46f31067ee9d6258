/*
 * Handles the versus selector's stage choice, from the value kept in the player prefs to the name
 * and background on screen. A pad picks from the stage grid, and SetStage passes a changed index
 * to RefleshStage, which updates the text and restarts the background load. When that load ends,
 * CheckBgSame tells the panels whether their backgrounds agree. A ranked match skips the grid and
 * uses the last stage.
 */
#include "battle/stage/stage_dictionary.h"
#include "engine/ui/image.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "input/control_manager.h"
#include "menus/versus/ui_selector.h"
#include "menus/versus/ui_selector_element.h"
#include "screens/versus/ui_stage_sel.h"

namespace zentrox {

namespace {

int StageCount() { return StageDictionary::Instance()->stageCount(); }

}  // namespace

void UISelector::RestoreStage() {
    if (_stageCache < 0) {
        const int last = StageCount() - 1;
        // A negative cache means the prefs have not been read yet. A saved index may exceed the
        // present catalogue, so with 12 stages a saved 15 becomes 11, as does a missing value.
        _stageCache =
            PlayerPrefsWrapper::HasKey(stagePrefs) ? std::clamp(PlayerPrefsWrapper::GetInt(stagePrefs), 0, last) : last;
    }
    _stageIndex = _stageCache;
}

void UISelector::StageCache() {
    _stageCache = _stageIndex;
    PlayerPrefsWrapper::SetInt(stagePrefs, _stageCache);
}

void UISelector::SetStage(int stage, bool local) {
    // The grid shows a stage as the cursor reaches it, so the choice itself seldom changes anything here.
    isNetworkDirty |= local;
    // The new index is stored before the comparison, so RefleshStage already reads it, and a
    // repeated stage does not restart the load.
    if (std::exchange(_stageIndex, stage) != stage) {
        Log::Info("SetStage:{0}", stage);
        RefleshStage(false);
    }
}

// The catalogue lists only stages that are available.
void UISelector::CycleStage(int step) { SetStage((_stageIndex + step + StageCount()) % StageCount(), false); }

void UISelector::ChangeStage(int pad, int slot) {
    if (_done) {
        return;
    }
    if (isRankMatch()) {
        SetPlayerState(slot, eSTATE::FINISHED);
        return;
    }

    // The first pad goes on to "To battle!", so that the choice can still be seen and changed before the match.
    const auto choose = [this, pad, slot](int stage) {
        SetStage(stage, true);
        // With a mouse the choice sets the stage but leaves the slot's state as it is.
        if (ControlManager::controlDevice() == eControlDevice::Mouse) {
            return;
        }
        if (pad == 0 && _fightButton) {
            SetOnFight(slot, true);
        } else {
            SetPlayerState(slot, eSTATE::FINISHED);
        }
    };
    _stageSel->SetInputId(pad);
    // Hovering passes false, so browsing the grid does not mark the selection for the network;
    // choosing does.
    _stageSel->onHover = {this, [this](int stage) { SetStage(stage, false); }};
    _stageSel->Activate(_stageIndex, {this, choose});
}

void UISelector::RefleshStage(bool clear) {
    _stageIndex = isRankMatch() ? StageCount() - 1 : _stageIndex % StageCount();
    const std::string name = StageDictionary::Instance()->GetStageInfo(_stageIndex).stageName();
    _stageName->SetText(isRankMatch() ? Localization::Get(LocalizedTextKey::UI_APPLY)
                                      : Format(Localization::Get("VS_STAGE_CHOSEN"),
                                               Localization::Get(LocalizedTextKey::WORD_STAGE), name));

    // An earlier load is stopped first, or it could finish late and cover the newer stage.
    _loadBackgroundCo.Stop();
    _loadBackgroundCo = StartRoutine(LoadBackGround(clear));
}

Routine UISelector::LoadBackGround(bool clear) {
    co_await _background.Load(_stageIndex, _bgImage);

    // Panels are cleared only after the load, so they keep their content while it runs.
    if (clear) {
        for (const Ref<UISelectorElement>& panel : _elements) {
            panel->Clear();
        }
        isReceived = {};
    }
    // Offline only the first load reaches the first panel; online each one does until the
    // selection is done.
    if (!_done && (isOnline() || !_backGroundLoaded)) {
        GetElement(0)->LoadBg(_stageIndex);
    }
    _backGroundLoaded = true;
    CheckBgSame();
}

void UISelector::CheckBgSame() {
    bool same = true;
    // Offline the loop never runs and the result stays true. Online one hidden panel makes it
    // false, while a negative stage index counts as a match.
    for (int slot = 0; isOnline() && slot < playerCount(); ++slot) {
        const UISelectorElement& panel = *GetElement(slot);
        same &= panel.isBackGroundVisible() && panel.isVisible() &&
                (panel.stageIndex() < 0 || panel.stageIndex() == _stageIndex);
    }
    for (const Ref<UISelectorElement>& panel : _elements) {
        panel->SetBgSame(same);
    }
}

}  // namespace zentrox
