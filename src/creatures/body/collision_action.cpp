/*
 * Passes each lasting contact on, first to the event's subscribers and then to the listeners set
 * as a field.
 */
#include "creatures/body/collision_action.h"

namespace zentrox {

REGISTER_COMPONENT(CollisionAction);

void CollisionAction::ListFields(FieldList& fields) { fields.Add("_collisionStay", _collisionStay); }

void CollisionAction::OnContactStay(const Collision& collision) {
    onCollisionStay.Raise(collision);
    for (const Ref<IOnCollisionStay>& listener : _collisionStay) {
        // A slot may be empty.
        if (listener) {
            listener->OnCollisionStay(collision);
        }
    }
}

}  // namespace zentrox
