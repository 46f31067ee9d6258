#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class UiRect;

/// Keeps its rectangle beside another one, and shrinks to nothing while that one is hidden.
class RectTransformSyncer : public Component {
public:
    void SetAnchorDiff(Vector2 offset) { _anchorDiff = offset; }

protected:
    void ListFields(FieldList& fields) override;
    void OnLateFrame() override;

private:
    Ref<UiRect> _target;
    Vector2 _anchorDiff;
};

}  // namespace zentrox
