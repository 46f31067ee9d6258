/*
 * Swaps the SP sum counter for two separate currency amounts while at least one front object is
 * active. OnFrame makes that choice each frame, then compares each balance with the one last taken
 * and either writes it at once or starts a count towards it. Balances are not read while the panel
 * is hidden, so a change made meanwhile is counted out at the next opening.
 */
#include "menus/shop/ui_sp_money_paid.h"

#include "engine/core/time.h"
#include "engine/ui/ui_group.h"
#include "framework/localization/text_localizer.h"
#include "menus/shop/ui_souls.h"
#include "online/account/accounts.h"

namespace zentrox {

REGISTER_COMPONENT(UISpMoneyPaid);

void UISpMoneyPaid::ListFields(FieldList& fields) {
    fields.Add("_amount", _amount);
    fields.Add("_thisCanvasGroup", _thisCanvasGroup);
    fields.Add("_uispMoney", _uispMoney);
    fields.Add("_frontObject", _frontObject);
}

void UISpMoneyPaid::OnCreate() {
    _current.fill(-1);
    _thisCanvasGroup->SetOpacity(0);
}

void UISpMoneyPaid::SetPrice(int index, int amount) { _amount.at(index)->SetText(Format("{0}", amount)); }

void UISpMoneyPaid::OnFrame() {
    const bool fronted = std::ranges::any_of(
        _frontObject, [](const Ref<SceneObject>& front) { return front && front->activeInHierarchy(); });
    _thisCanvasGroup->SetOpacity(fronted ? 1 : 0);
    if (_uispMoney) {
        _uispMoney->isVisible = !fronted;
    }
    if (!fronted) {
        return;
    }
    for (int index = 0; index < std::ssize(currency); ++index) {
        // Held at 0 or above, so that -1 in `_current` can only mean that nothing has been shown
        // yet.
        const int amount = std::max(Accounts::GetMoney(currency[index]), 0);
        if (amount == _current[index]) {
            continue;
        }
        if (_changing[index]) {
            _changing[index].Stop();
        }
        if (_current[index] < 0) {
            SetPrice(index, amount);
        } else {
            _changing[index] = StartRoutine(ChangeValue(index, _current[index], amount));
        }
        // Holds the target, not the number on screen; otherwise the next frame would restart the
        // count.
        _current[index] = amount;
    }
}

Routine UISpMoneyPaid::ChangeValue(int index, int from, int to) {
    for (float ratio = 0; ratio < 1;) {
        ratio = std::min(ratio + Time::delta(), 1.0f);
        // Rounds down: from 100 to 50, a ratio of 0.25 gives 87.5 and shows 87.
        SetPrice(index, static_cast<int>(std::floor(from + (to - from) * ratio)));
        co_await NextFrame{};
    }
    SetPrice(index, to);
}

}  // namespace zentrox
