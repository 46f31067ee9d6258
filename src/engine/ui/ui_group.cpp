/*
 * Registers the group and mask components, and decides from an object's ancestors whether it may
 * be used.
 */
#include "engine/ui/ui_group.h"

#include "engine/ui/ui_rect.h"

namespace zentrox {

REGISTER_COMPONENT(UiGroup);
REGISTER_COMPONENT(Mask);

void UiGroup::ListFields(FieldList& fields) {
    fields.Add("opacity", _opacity);
    fields.Add("interactable", _interactable);
    fields.Add("blocksPointer", _blocksPointer);
}

// One enabled, locked group anywhere up to the root is enough to refuse; a group nearer the object
// cannot lift that.
bool UiGroup::Permits(const SceneObject& object) {
    for (const SceneObject* above = &object; above; above = above->parent()) {
        const Ref<UiGroup> group = above->GetComponent<UiGroup>();
        if (group && group->enabled() && !group->_interactable) {
            return false;
        }
    }
    return true;
}

void Mask::OnCreate() { UiRect::Of(object()); }

}  // namespace zentrox
