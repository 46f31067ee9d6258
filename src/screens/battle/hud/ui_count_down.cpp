#include "screens/battle/hud/ui_count_down.h"

#include "engine/animation/animator.h"
#include "engine/ui/text.h"

namespace zentrox {

REGISTER_COMPONENT(UICountDown);

void UICountDown::ListFields(FieldList& fields) {
    fields.Add("_countDownText", _countDownText);
    fields.Add("_animator", _animator);
}

void UICountDown::OnEnable() {
    _isFinished = false;
    _count = -1;
}

void UICountDown::SetCountDown(float seconds) {
    _countDownText->SetEnabled(true);
    const int count = CeilToInt(seconds);
    if (std::exchange(_count, count) == count) {
        return;
    }
    if (count > 0 && _animator) {
        _animator->Play("count", 0);
    }
    _countDownText->SetText(std::to_string(count));
}

bool UICountDown::isAnimating() const { return _animator && _animator->isActiveAndEnabled(); }

Routine UICountDown::Finish() {
    _isFinished = true;
    _countDownText->SetText("0");
    if (isAnimating()) {
        _animator->Play("finish");
    }
    co_await While([this] { return isAnimating() && _animator->normalizedTime() < 1; });
    _countDownText->SetEnabled(false);
}

}  // namespace zentrox
