/*
 * Moves a displayed number towards a balance, for the souls of the save data and for the account's
 * spMoney; the two counters differ in where they read the balance and when they hide. OnFrame
 * compares the balance with nextSouls, the target of the latest count, and starts ChangeValue on a
 * difference. currentSouls keeps the old value until the count is done. The first balance is taken
 * over without a count.
 */
#include "battle/battle_initializer.h"
#include "battle/battle_manager.h"
#include "engine/core/time.h"
#include "engine/ui/ui_group.h"
#include "framework/localization/text_localizer.h"
#include "framework/save/save_data_manager.h"
#include "framework/settings/configure.h"
#include "menus/shop/ui_souls.h"
#include "online/account/accounts.h"
#include "screens/battle/ui_pause.h"

namespace zentrox {
namespace {

/// After a count-up, real seconds until the counter may hide again.
constexpr float waitAfterChange = 2;

}  // namespace

REGISTER_COMPONENT(UISouls);
REGISTER_COMPONENT(UISpMoney);

void UICurrencyCounter::ListFields(FieldList& fields) {
    fields.Add("_amount", _amount);
    fields.Add("_delta", _delta);
    fields.Add("_group", _group);
}

Routine UICurrencyCounter::OnStartRoutine() {
    co_await Until(SaveDataManager::isExists);
    currentSouls = nextSouls = balance();
    UpdateToCurrent();
    _started = true;
}

// An unknown balance of -1 is shown as 0.
void UICurrencyCounter::UpdateToCurrent() { _amount->SetText(Format("{0}", std::max(currentSouls, 0))); }

void UICurrencyCounter::OnFrame() {
    if (BattleManager::isExists() &&
        (BattleInitializer::battleMode != BattleInitializer::BattleMode::LEVEL || Configure::hideHud())) {
        object().SetActive(false);
        return;
    }
    if (!UpdateVisibility() || !_started || !SaveDataManager::isExists()) {
        return;
    }
    const int value = balance();
    if (value == nextSouls) {
        return;
    }
    // From an unknown balance the counter jumps. Counting from -1 to 500 would announce a gain of
    // 501.
    if (currentSouls < 0) {
        currentSouls = nextSouls = value;
        UpdateToCurrent();
        return;
    }
    // A new change cuts short a running count, or the wait after it, and starts from its target:
    // if 100 is on its way to 150 when the balance becomes 170, the next count runs from 150 with
    // "+20". The count that was cut does not raise onChangeValueEnd.
    if (changingValue) {
        changingValue.Stop();
        currentSouls = nextSouls;
    }
    changingValue = StartRoutine(ChangeValue(currentSouls, value));
}

Routine UICurrencyCounter::ChangeValue(int from, int to) {
    onChangeValueStart.Raise();
    nextSouls = to;
    if (_delta) {
        _delta->SetText(Format(to > from ? "+{0}" : "{0}", to - from));
        _delta->object().SetActive(true);
    }
    for (float ratio = 0; ratio < 1;) {
        // Capped at 1, so the last step lands exactly on the target; a count lasts about one
        // second whatever the difference.
        ratio = std::min(ratio + Time::delta(), 1.0f);
        _amount->SetText(Format("{0}", static_cast<int>(std::floor(from + (to - from) * ratio))));
        co_await NextFrame{};
    }
    if (_delta) {
        _delta->object().SetActive(false);
    }
    currentSouls = to;
    UpdateToCurrent();
    co_await RealSeconds(waitAfterChange);
    onChangeValueEnd.Raise();
}

int UISouls::balance() const { return SaveDataManager::isExists() ? SaveDataManager::Instance()->souls() : 0; }

bool UISouls::UpdateVisibility() {
    if (const Ref<UiGroup> canvas = group()) {
        const bool photo = UIPause::PauseState() == UIPause::ePauseState::PhotoMode;
        canvas->SetOpacity(photo ? 0 : 1);
        return !photo;
    }
    return true;
}

int UISpMoney::balance() const { return Accounts::spMoney(); }

bool UISpMoney::UpdateVisibility() {
    if (const Ref<UiGroup> canvas = group()) {
        canvas->SetOpacity(Accounts::isExists() && Accounts::spMoney() >= 0 && isVisible ? 1 : 0);
    }
    // Stays true even at opacity 0, so the count goes on unseen.
    return true;
}

}  // namespace zentrox
