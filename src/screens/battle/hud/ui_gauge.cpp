/*
 * Draws a bar with a second image behind it that holds the earlier length. Set moves the bar and
 * starts the trail; OnLateFrame hides the trail half a second after the last delayed change.
 */
#include "screens/battle/hud/ui_gauge.h"

#include "engine/ui/image.h"

namespace zentrox {

REGISTER_COMPONENT(UIGauge);

void UIGauge::ListFields(FieldList& fields) {
    fields.Add("_mainSlider", _mainSlider);
    fields.Add("_subSlider", _subSlider);
    fields.Add("_deltaThresould", _deltaThresould);
}

bool UIGauge::subSliderActive() const { return _subSlider->object().activeSelf(); }

bool UIGauge::Set(float value, bool delay) {
    if (value == _currentValue) {
        return false;
    }
    // A further blow while the trail shows only extends its time, so the length from before the
    // first blow stays.
    if (delay) {
        _changeTime = Time::now();
        if (!subSliderActive()) {
            _subSlider->object().SetActive(true);
            _subSlider->SetFillAmount(_currentValue);
        }
    }
    // Measured from the last value shown, so small steps add up: with a threshold of 0.05 and the
    // bar at 0.5, 0.47 is dropped but 0.44 then shows.
    if (value != 1 && std::abs(value - _currentValue) <= _deltaThresould) {
        return false;
    }
    _currentValue = value;
    _mainSlider->SetFillAmount(value);
    return true;
}

void UIGauge::OnLateFrame() {
    constexpr float kTrailSeconds = 0.5f;
    if (Time::now() - _changeTime > kTrailSeconds) {
        _subSlider->object().SetActive(false);
    }
}

}  // namespace zentrox
