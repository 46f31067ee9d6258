#pragma once

#include "engine/scene/component.h"
#include "engine/ui/ui_geometry.h"

namespace zentrox {

class UiRect;

/// Moves a sign that all views share into the middle of the screen while the views are quarters, so that it lies on a
/// corner of each of them rather than inside one. Otherwise it keeps sideways, towards the middle, clear of what lies
/// over the HUD's markers, such as the touch controls' portraits of the enemies in the corner where the clock sits.
class UIQuarterCentre : public Component {
protected:
    void ListFields(FieldList& fields) override { fields.Add("_quarteredScale", _quarteredScale); }
    void OnStart() override;
    void OnLateFrame() override;

private:
    void KeepClear();

    float _quarteredScale = 1;

    Ref<UiRect> _rect;
    Anchor _anchor;
    Anchor _pivot;
    Insets _margin;
    Vector2 _offset;
    bool _isCentred = false;
    Vector2 _clearance;  ///< added to its own offset
};

}  // namespace zentrox
