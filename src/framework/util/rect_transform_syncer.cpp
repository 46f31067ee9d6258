/*
 * Takes over the offset of a target rectangle, shifted by _anchorDiff, along with its scale. The
 * target is used without a null test, so content must set it.
 */
#include "framework/util/rect_transform_syncer.h"

#include "engine/ui/ui_rect.h"

namespace zentrox {

REGISTER_COMPONENT(RectTransformSyncer);

void RectTransformSyncer::ListFields(FieldList& fields) {
    fields.Add("_target", _target);
    fields.Add("_anchorDiff", _anchorDiff);
}

void RectTransformSyncer::OnLateFrame() {
    UiRect::Of(object()).SetOffset(_target->offset() + _anchorDiff);
    // Scaling to zero hides the rectangle but leaves its object active, so this method keeps
    // running and can show it again.
    transform().SetLocalScale(_target->object().activeInHierarchy() ? _target->transform().localScale()
                                                                    : Vector3::zero);
}

}  // namespace zentrox
