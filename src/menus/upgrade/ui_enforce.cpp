/*
 * Edits a party unit's growth values through two arrays, the stored values and the pending ones. A
 * step, from a row's buttons or a held direction, changes only the pending value of the selected
 * parameter, and the panel, radar and price preview it. Confirm checks the price and, for an SP
 * unit with a net change, uploads first; Confirm2 then moves souls, writes the values and makes
 * both arrays equal. The start routine must have finished before the per-frame methods act, which
 * _started tells them.
 */
#include "menus/upgrade/ui_enforce.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "engine/scene/actions.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/save/save_data_manager.h"
#include "framework/settings/vosk_game_system.h"
#include "framework/sound/sound_manager.h"
#include "input/control_manager.h"
#include "menus/details/radar_chart.h"
#include "menus/details/ui_unit_param.h"
#include "menus/pickers/ui_unit_selector.h"
#include "online/account/accounts.h"
#include "screens/lobby/ui_dialog_network.h"
#include "screens/lobby/ui_network_waiting.h"
#include "touch/cursor/pad_selection.h"
#include "touch/cursor/ui_touch_cursor.h"

namespace zentrox {
namespace {

// Dereferences without a test, so a caller that may run while the manager is gone asks isExists
// first, as OnDisable does.
SaveDataManager& manager() { return *SaveDataManager::Instance(); }

/// Nothing cancels an upload that the account service is making.
const UINetworkWaiting::CancelAction& UploadWait() {
    // A single shared object, so that Deactivate is given the very action that Activate was given.
    static const UINetworkWaiting::CancelAction wait = std::make_shared<const std::function<void()>>([] {});
    return wait;
}

/// Seconds of the cross-fade of the page's panels between their places.
constexpr float kPanelFade = 0.1f;

/// A value that fills the chart's web; higher ones are drawn at its edge.
constexpr float kRadarTop = 50;

// The cast picks the overload that takes a currency; the bare name would be ambiguous, since
// Confirm also exists without arguments.
constexpr auto kConfirm = static_cast<void (UIEnforce::*)(ePurchaseType, std::string)>(&UIEnforce::Confirm);

std::string ParamName(int param) {
    return Localization::Get(PersonalParamUtil::GetLocalizedKey(static_cast<PERSONALPARAM>(param)));
}

}  // namespace

REGISTER_COMPONENT(UILevelUp);
REGISTER_COMPONENT(UIEnforceElement);
REGISTER_COMPONENT(UIEnforce);

void UIEnforceElement::ListFields(FieldList& fields) {
    fields.Add("_plus", _plus);
    fields.Add("_minus", _minus);
}

void UIEnforceElement::ListActions(ActionList& actions) {
    actions.Add("Plus", this, &UIEnforceElement::Plus);
    actions.Add("Minus", this, &UIEnforceElement::Minus);
}

// Has to run before either button is pressed, as Plus and Minus use the owner without a test. The
// page's start routine does it for its five elements.
void UIEnforceElement::SetOwner(UIEnforce& owner, int param) {
    _endorce = &owner;
    _param = param;
}

// The row is selected first because the step acts on the page's selected parameter, not on an
// argument. A click therefore also moves the texts and the price to this row.
void UIEnforceElement::Plus() {
    _endorce->UpdateParamIndex(_param);
    _endorce->IncrementValune();
    ShowTouch();
}

void UIEnforceElement::Minus() {
    _endorce->UpdateParamIndex(_param);
    _endorce->DecrementValue();
    ShowTouch();
}

void UIEnforceElement::ShowTouch() {
    if (UITouchCursor::isExists()) {
        UITouchCursor::Instance()->OnTouchHit();
    }
    SoundManager::PointerDicide();
}

void UIEnforceElement::SetActivePlus(bool active) { _plus->object().SetActive(active); }
void UIEnforceElement::SetActiveMinus(bool active) { _minus->object().SetActive(active); }

// Counts the repeats due since the press and answers true when that number has grown. With a
// threshold of 0.5 and an interval of 0.15, repeats fall due at about 0.65, 0.80 and 0.95 seconds.
// Letting go clears both numbers, so the next press waits the full threshold again.
bool UIEnforce::StayCounter::Update(bool held, float delta) {
    if (!held) {
        stayTime = 0;
        count = 0;
        return false;
    }
    stayTime += delta;
    if (stayTime <= _thresould) {
        return false;
    }
    const int due = static_cast<int>(std::floor((stayTime - _thresould) / _interval));
    if (due > count) {
        // Jumps to the number due instead of adding one, so a slow frame gives one step and no
        // burst. If a frame takes the time from 0.6 to 1.0 seconds, three are due, one is made and
        // the other two are dropped.
        count = due;
        return true;
    }
    return false;
}

// Prices the net difference of the sums point by point, as if each point moved the level by one.
// From level 10, a raise of 3 adds the prices of levels 10, 11 and 12.
int UIEnforce::GetConsumeSouls(int level, int current, int next) {
    int souls = 0;
    if (next > current) {
        for (int step = 0; step < next - current; ++step) {
            souls += GetConsumeSouls(level + step);
        }
        return souls;
    }
    // A fall walks back over the levels below: from level 13, a fall of 3 adds the prices of 12,
    // 11 and 10, the same three that the raise from 10 paid. Half of that total is returned, and
    // the integer division drops an odd soul.
    for (int step = 1; step <= current - next; ++step) {
        souls += GetConsumeSouls(level - step);
    }
    return souls / 2;
}

void UIEnforce::ListFields(FieldList& fields) {
    fields.Add("_unitParams", _unitParams);
    fields.Add("_elements", _elements);
    fields.Add("_selection", _selection);
    fields.Add("_back", _back);
    fields.Add("_enforceText", _enforceText);
    fields.Add("_descriptionText", _descriptionText);
    fields.Add("_enforceButton", _enforceButton);
    fields.Add("_resetButton", _resetButton);
    fields.Add("_spOrMoney", _spOrMoney);
    fields.Add("_animator", _animator);
    fields.Add("_levelupAnim", _levelupAnim);
    fields.Add("_canvasGroup", _canvasGroup);
    fields.Add("_powerUp", _powerUp);
    fields.Add("_unitIcon", _unitIcon);
    fields.Add("_switchLR", _switchLR);
    fields.Add("_radar", _radar);
}

void UIEnforce::ListActions(ActionList& actions) {
    actions.Add("Confirm", this, static_cast<void (UIEnforce::*)()>(&UIEnforce::Confirm));
    actions.Add("Reset", this, &UIEnforce::Reset);
}

// Waits for the panel, ties the five step elements to their parameters, and rebuilds the cursor's
// line before the first values are shown.
Routine UIEnforce::OnStartRoutine() {
    // The rows show where the cursor is by their own highlight, so its frame is not drawn.
    if (const Ref<UiRect> frame = _selection->cursor()) {
        frame->object().SetActive(false);
        _selection->SetCursorObject(nullptr);
    }
    co_await Until([this] { return _unitParams->isReady(); });
    // Without buttons of its own, the screen takes those that each row of the panel carries.
    for (int param = 0; param < kCount; ++param) {
        if (!_elements[param]) {
            _elements[param] = _unitParams->elements()[param]->GetComponentInChildren<UIEnforceElement>();
        }
        _elements[param]->SetOwner(*this, param);
    }
    // The level row, which the others were cloned from, is not for changing.
    for (const Ref<UIEnforceElement>& steps : _unitParams->GetComponentsInChildren<UIEnforceElement>()) {
        if (std::ranges::find(_elements, steps) == _elements.end()) {
            steps->object().SetActive(false);
        }
    }
    // Taken by reference, so the selection's own first line is refilled. The order matters: a
    // row's index serves as its parameter number, and the back button must stay last, because
    // selectedEnable recognises it by that place.
    auto& line = _selection->selection().at(0)._selectable;
    line.clear();
    for (const Ref<UIUnitParamElement>& row : _unitParams->elements()) {
        line.push_back(row->GetComponent<Control>());
    }
    line.push_back(_back);
    _selection->CalcFeedback();
    // Set only after the owners and the line are in place, since OnFrame and OnLateFrame begin to
    // use them from here on.
    _started = true;
    ResetValue();
    UpdatePlusMinus();
    UpdateParamIndex(_selection->currentIndex());
}

// The first call comes before the start routine has finished, which then loads the values itself.
// On later calls this reloads them, and so forgets changes left pending when the page was closed.
void UIEnforce::OnEnable() {
    if (Accounts::loginState() == LoginState::None) {
        StartRoutine(WaitForBalance());
    }
    if (_started) {
        ResetValue();
        UpdatePlusMinus();
        UpdateParamIndex(_selection->currentIndex());
    }
    StartRoutine(ShowNextFrame());
}

Routine UIEnforce::ShowNextFrame() {
    co_await NextFrame{};
    if (_animator) {
        _animator->CrossFade("center", kPanelFade);
    }
    if (_selection->currentIndex() == -1) {
        _selection->SetCurrentIndex(0);
    }
    UpdateUnit();
    // Shown under the same condition that lets the shoulder buttons change the unit in
    // OnLateFrame.
    if (_switchLR) {
        _switchLR->SetActive(manager().numCampainUnitCount() > 1);
    }
}

// A balance of -1 means that it is not known yet. SpPrice gives 0 until then, so the price is
// worked out again once the balance arrives.
Routine UIEnforce::WaitForBalance() {
    Accounts::StartLogin();
    co_await Until([] { return Accounts::spMoney() != -1; });
    RefleshSouls();
}

// Confirmed changes are saved here, on leaving, and not at each confirmation. The overrides are
// dropped so that the panel does not go on showing values that were never confirmed.
void UIEnforce::OnDisable() {
    if (_animator) {
        _animator->CrossFade("default", kPanelFade);
    }
    // The page may be disabled while the game shuts down, after the save manager has gone.
    if (SaveDataManager::isExists()) {
        manager().Save();
    }
    if (_unitParams->isReady()) {
        for (int param = 0; param < kCount; ++param) {
            _unitParams->ClearOverride(param);
        }
    }
}

UnitParamForSave* UIEnforce::unit() const { return _unitParams->currentParam(); }

int UIEnforce::currentValueSum() const { return std::accumulate(_currentValue.begin(), _currentValue.end(), 0); }
int UIEnforce::nextValueSum() const { return std::accumulate(_nextValue.begin(), _nextValue.end(), 0); }

// Also before any row has been chosen: late in the frame that index becomes the first row.
bool UIEnforce::selectedEnable() const { return _selection->currentIndex() != _selection->GetLength(0) - 1; }

// Makes pending equal to stored for the five values, which is what "no change" means to the price
// and the reset button. Without a unit the old numbers stay.
void UIEnforce::ResetValue() {
    if (const UnitParamForSave* shown = unit()) {
        for (int param = 0; param < kCount; ++param) {
            _currentValue[param] = _nextValue[param] = shown->GetValue(static_cast<PERSONALPARAM>(param));
        }
    }
    ShowRadar();
}

// Gives 0 while the balance is unknown, without a unit, or for a unit that is not an SP one.
int UIEnforce::SpPrice(int souls) const {
    const UnitParamForSave* shown = unit();
    if (Accounts::spMoney() == -1 || !shown || !shown->isSp()) {
        return 0;
    }
    // The cast comes before the division to keep the fraction, and the result is rounded up: at a
    // ratio of 100, 250 souls would cost 3.
    return static_cast<int>(std::ceil(static_cast<float>(souls) / VoskGameSystem::MoneyToSpRatio));
}

// Chooses the parameter that steps and texts apply to. An index outside the five, such as the back
// button's or -1, only hides the confirm controls and leaves the last chosen parameter as it was.
void UIEnforce::UpdateParamIndex(int index) {
    if (index >= 0 && index < kCount && unit()) {
        _selectedParam = index;
        _paramName = ParamName(index);
        // Only the stored value is read again. The pending one is left alone, so a change survives
        // moving the cursor to another row and several rows can be confirmed together.
        _currentValue[index] = unit()->GetValue(static_cast<PERSONALPARAM>(index));
        _descriptionText->SetText(
            Localization::Get(PersonalParamUtil::GetLocalizedKey(static_cast<PERSONALPARAM>(index)) + "_DESC"));
        _enforceButton->object().SetActive(true);
        RefleshSouls();
        return;
    }
    _enforceButton->object().SetActive(false);
    _spOrMoney->object().SetActive(false);
    _enforceText->SetText("");
    MarkSelectedRow();
}

// Redraws everything that depends on the pending change. The text speaks of the selected parameter
// alone, while the price covers the net change of all five.
void UIEnforce::RefleshSouls() {
    if (_selectedParam < 0 || !unit()) {
        return;
    }
    const int current = currentValueSum();
    const int next = nextValueSum();
    const int stored = _currentValue[_selectedParam];
    const int pending = _nextValue[_selectedParam];
    // A pending change puts the confirm control under the decide input's light.
    if (stored != pending) {
        _enforceText->SetText(Format("{0} {1}→{2}", _paramName, stored, pending));
        _enforceText->SetColor(pending > stored ? UIUnitParamElement::plusOverrideColor
                                                : UIUnitParamElement::minusOverrideColor);
        if (selectedEnable()) {
            _enforceButton->Focus();
        }
    } else if (selectedEnable()) {
        _enforceText->SetText(Format("{0} {1}", _paramName, stored));
        _enforceText->SetColor(Color::white);
        UiEvents::SetFocused(nullptr);
    }
    // Comes after the focus has been moved or cleared above, because a row that holds the focus
    // itself is not marked.
    MarkSelectedRow();

    const int level = unit()->GetLevel();
    const int souls = GetConsumeSouls(level, current, next);
    _spOrMoney->object().SetActive(next != current);
    if (next > current) {
        _spOrMoney->SetPrice(SpPrice(souls), souls);
    } else if (next < current) {
        // The negative sign shows a refund: GetConsumeSouls gives a positive number for a fall as
        // well.
        _spOrMoney->SetPrice(0, -souls);
    }
    if (next != current) {
        // Set on each refresh that finds a net change; OnUploaded sets it again after a failed
        // upload.
        _spOrMoney->_bothAction = {this, kConfirm};
    }
    UpdatePlusMinus();
}

// Keeps at most one row marked. The row left behind goes back to normal before the new one is lit,
// and an index of -1 counts as the first row.
void UIEnforce::MarkSelectedRow() {
    const Ref<Control> row =
        selectedEnable() ? _selection->GetSelectable(0, std::max(_selection->currentIndex(), 0)) : nullptr;
    if (_markedRow && _markedRow != row) {
        uGuiPadSelection::PlayNormalAnimation(*_markedRow);
    }
    _markedRow = row && !row->isFocused() ? row : nullptr;
    if (_markedRow) {
        _markedRow->Animate(Control::State::Highlighted);
    }
}

// Hides the buttons that would leave the allowed range of a value. The level cap is not looked at
// here: at the cap a plus button can still show, and IncrementValune then leaves the value as it
// is.
void UIEnforce::UpdatePlusMinus() {
    bool changed = false;
    for (int param = 0; param < kCount; ++param) {
        _elements[param]->SetActiveMinus(_nextValue[param] > kLowest);
        _elements[param]->SetActivePlus(_nextValue[param] < kHighest);
        changed |= _nextValue[param] != _currentValue[param];
    }
    _resetButton->object().SetActive(changed);
}

// Raises the pending value by one if the level that the pending points lead to is still below the
// cap. Two levels under it with one point pending, the step is allowed and reaches the cap; the
// next is refused. The sums are used, so lowering one value makes room for another.
void UIEnforce::IncrementValune() {
    if (_selectedParam < 0 || !unit()) {
        return;
    }
    if (unit()->GetLevel() + (nextValueSum() - currentValueSum()) <= levelCap - 1) {
        _nextValue[_selectedParam] = std::min(_nextValue[_selectedParam] + 1, kHighest);
    }
    UpdateOverride();
    RefleshSouls();
}

// May go below the stored value, which turns the change into a refund. No level test is needed,
// since a fall cannot pass the cap.
void UIEnforce::DecrementValue() {
    if (_selectedParam < 0 || !unit()) {
        return;
    }
    _nextValue[_selectedParam] = std::max(kLowest, _nextValue[_selectedParam] - 1);
    UpdateOverride();
    RefleshSouls();
}

// Shows the pending value in the panel without writing it to the unit; SetParam in Confirm2 does
// that.
void UIEnforce::UpdateOverride() {
    if (_selectedParam >= 0) {
        _unitParams->SetParamOverride(_selectedParam, _nextValue[_selectedParam]);
    }
    ShowRadar();
}

// Draws the pending values, so the chart previews a change before it is paid. A value of 25 gives
// a volume of 0.5.
void UIEnforce::ShowRadar() {
    if (!_radar) {
        return;
    }
    for (int param = 0; param < kCount; ++param) {
        _radar->SetVolume(param, static_cast<float>(_nextValue[param]) / kRadarTop);
    }
    _radar->Reflesh();
}

// Decides whether the change may go ahead, and on which path. Units that are not SP ones are
// changed at once; the others wait for the account's answer.
void UIEnforce::Confirm(ePurchaseType currency, std::string /*id*/) {
    UnitParamForSave* shown = unit();
    const int current = currentValueSum();
    const int next = nextValueSum();
    if (!shown) {
        return;
    }
    const int price = GetConsumeSouls(shown->GetLevel(), current, next);
    // Only a raise paid in souls can fall short. For a fall the same number is what the player
    // gets back.
    if (currency == ePurchaseType::Normal && next > current && manager().souls() < price) {
        UIDialogNetwork::Instance()->PutConfirm(Localization::Get(LocalizedTextKey::UI_SHOP_SHORTAGE), nullptr);
        return;
    }
    // With nothing to apply there is nothing to upload either.
    if (!shown->isSp() || next == current) {
        Confirm2(currency);
        return;
    }
    // Set before the request goes out, so that confirming again while it is under way does
    // nothing.
    if (std::exchange(_uploading, true)) {
        return;
    }
    UINetworkWaiting::Activate(UploadWait(), true);
    const std::vector<int> values(_nextValue.begin(), _nextValue.end());
    // Sends the version after the present one; Confirm2 counts the unit's own version up on
    // success, so the two agree. The SP price is sent only when SP pays, otherwise 0.
    Accounts::UploadParams(shown->_inst, values, shown->_ver + 1,
                           currency == ePurchaseType::Sp ? _spOrMoney->spPriceValue() : 0,
                           Callback<bool, std::string>{this, [this, currency](bool success, std::string error) {
                                                           OnUploaded(success, std::move(error), currency);
                                                       }});
}

// The values are written only after the account has accepted them. On failure the pending change
// stays as it was, ready to be confirmed again.
void UIEnforce::OnUploaded(bool success, std::string error, ePurchaseType currency) {
    _uploading = false;
    UINetworkWaiting::Deactivate(UploadWait());
    if (success) {
        Confirm2(currency);
        return;
    }
    UIDialogNetwork::Instance()->PutConfirm(VoskGameSystem::isChina()
                                                ? Localization::Get(LocalizedTextKey::UI_SPMONEY_ERROR)
                                                : Format(Localization::Get(LocalizedTextKey::ERROR_NETWORK), error),
                                            nullptr);
    _spOrMoney->_bothAction = {this, kConfirm};
}

// Takes the unit, sums and price afresh from the page's fields instead of from Confirm. The unit
// must therefore still be the one uploaded, which is why OnLateFrame does not change it during an
// upload.
void UIEnforce::Confirm2(ePurchaseType currency) {
    UnitParamForSave* shown = unit();
    const int current = currentValueSum();
    const int next = nextValueSum();
    if (!shown || next == current) {
        return;
    }
    // Has to be worked out before the loop below, which makes the two sums equal.
    const int price = GetConsumeSouls(shown->GetLevel(), current, next);
    if (next > current) {
        // A raise paid with SP takes no souls here; its price went out with the upload.
        if (currency == ePurchaseType::Normal) {
            manager().SetSouls(manager().souls() - price);
        }
        if (_levelupAnim) {
            _levelupAnim->Play("flash");
        }
        if (_canvasGroup) {
            StartRoutine(Blink());
        }
        if (_powerUp && SoundManager::isExists()) {
            SoundManager::Instance()->Play(_powerUp, 1);
        }
    } else {
        manager().SetSouls(manager().souls() + price);
    }
    for (int param = 0; param < kCount; ++param) {
        // Rows without a change are not written, and their overrides are left alone.
        if (_nextValue[param] != _currentValue[param]) {
            _unitParams->SetParam(param, _nextValue[param]);
            _currentValue[param] = _nextValue[param];
            _unitParams->ClearOverride(param);
        }
    }
    ++shown->_ver;
    // With both arrays equal again, this hides the price and the reset button.
    RefleshSouls();
    UpdateUnit();
}

// Dips once within a second: opacity is 1 at the start, 0.75 after a quarter, 0.5 at the half, and
// rises again.
Routine UIEnforce::Blink() {
    for (float t = 0; t < 1; t += Time::delta()) {
        const float phase = std::fmod(t, 1.0f);
        _canvasGroup->SetOpacity(1 - (phase < 0.5f ? phase : 1 - phase));
        co_await NextFrame{};
    }
    // The last frame of the loop falls somewhat short of one second, so full opacity is set by
    // hand.
    _canvasGroup->SetOpacity(1);
}

void UIEnforce::Reset() {
    ResetValue();
    for (int param = 0; param < kCount; ++param) {
        _unitParams->ClearOverride(param);
    }
    UpdatePlusMinus();
    // Hidden here as well, because RefleshSouls returns early while no parameter has been
    // selected.
    _spOrMoney->object().SetActive(false);
    RefleshSouls();
}

// Swaps between the first two party slots; a unit that is not the first gives way to the first.
// The change pending for the old unit is thrown away.
void UIEnforce::ChangeSelectedUnit() {
    UnitParamForSave* first = manager().GetCampaignSelectedUnit(0);
    UnitParamForSave* next = unit() == first ? manager().GetCampaignSelectedUnit(1) : first;
    // Must come before Reset, which reads its values from the unit that the panel now shows.
    _unitParams->Reflesh(next);
    Reset();
    UpdateParamIndex(_selectedParam);
    UpdateUnit();
}

void UIEnforce::UpdateUnit() {
    if (_unitIcon && unit()) {
        _unitIcon->SetUnit(unit());
    }
}

void UIEnforce::OnFrame() {
    if (!_started) {
        return;
    }
    // The last index starts at -2, which differs even from the -1 of no selection, so the first
    // frame after the start always refreshes.
    if (_lastIndex != _selection->currentIndex()) {
        _lastIndex = _selection->currentIndex();
        UpdateParamIndex(_lastIndex);
    }
    if (!ControlManager::isExists() || !selectedEnable() || !_selection->isActive()) {
        return;
    }
    ControlManager& controls = *ControlManager::Instance();
    if (controls.GetGuiInputDown(eGUI_INPUT::DECIDE, 0)) {
        Confirm();
        return;
    }
    // A held direction repeats by the page's own counters alone, which take the frame of the press too: the menu
    // inputs' repeat, meant for moving cursors, would step the value twice as often.
    const bool pressedRight = controls.GetGuiInputDown(eGUI_INPUT::RIGHT, 0) && _stayCountR.stayTime == 0;
    // Runs after the press has been read, since it adds this frame's time and would hide that the
    // counter stood at 0. A press steps at once, and holding on repeats it from about 0.65
    // seconds.
    const bool repeatRight = _stayCountR.Update(controls.GetGuiInput(eGUI_INPUT::RIGHT, 0), Time::delta());
    if (pressedRight || repeatRight) {
        IncrementValune();
    }
    const bool pressedLeft = controls.GetGuiInputDown(eGUI_INPUT::LEFT, 0) && _stayCountL.stayTime == 0;
    const bool repeatLeft = _stayCountL.Update(controls.GetGuiInput(eGUI_INPUT::LEFT, 0), Time::delta());
    if (pressedLeft || repeatLeft) {
        DecrementValue();
    }
}

void UIEnforce::OnLateFrame() {
    if (!_started) {
        return;
    }
    if (selectedEnable() && _selection->currentIndex() < 0) {
        _selection->SetCurrentIndex(0);
        _selection->UpdateCursor();
    }
    // Not while an upload is out, whose answer applies to the unit it was made for, nor under a dialog.
    if (ControlManager::isExists() && !_uploading && _selection->isActive() && manager().numCampainUnitCount() > 1) {
        ControlManager& controls = *ControlManager::Instance();
        if (controls.GetButtonDown(0, eBUTTONS::RB) || controls.GetButtonDown(0, eBUTTONS::LB)) {
            ChangeSelectedUnit();
        }
    }
}

}  // namespace zentrox
