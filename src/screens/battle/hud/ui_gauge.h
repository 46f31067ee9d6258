#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class Image;

/// A bar that, after a blow, leaves its old length showing behind it for a moment.
class UIGauge : public Component {
public:
    /// From 0 to 1. With `delay` it leaves the trail. Returns whether the bar has changed.
    bool Set(float value, bool delay);
    float currentValue() const { return _currentValue; }
    /// Smaller changes are not shown, except for the one that fills the bar.
    void SetDeltaThresould(float change) { _deltaThresould = change; }
    bool subSliderActive() const;

protected:
    void ListFields(FieldList& fields) override;
    void OnLateFrame() override;

private:
    Ref<Image> _mainSlider;
    Ref<Image> _subSlider;  ///< the trail
    float _deltaThresould = 0.05f;

    float _currentValue = 1;
    float _changeTime = 0;
};

}  // namespace zentrox
