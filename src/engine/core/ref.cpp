/*
 * Gives each referent a slot in a shared table and takes it back on expiry, raising the slot's
 * generation so that ids held elsewhere stop matching.
 */
#include "engine/core/ref.h"

namespace zentrox {

[[clang::no_destroy]] constinit std::vector<Referent::Slot> Referent::_slots;
[[clang::no_destroy]] constinit std::vector<uint32_t> Referent::_freeSlots;

Referent::Referent() {
    static int lastInstanceId = 0;
    _instanceId = ++lastInstanceId;

    if (_freeSlots.empty()) {
        // The first referent gets slot 1, which leaves slot 0 to mean no target.
        _id.slot = std::max<uint32_t>(1, _slots.size());
        _slots.resize(_id.slot + 1);
    } else {
        _id.slot = _freeSlots.back();
        _freeSlots.pop_back();
    }
    _slots[_id.slot].referent = this;
    _id.generation = _slots[_id.slot].generation;
}

void Referent::Expire() {
    if (!isDestroyed()) {
        _slots[_id.slot] = {nullptr, _id.generation + 1};
        _freeSlots.push_back(_id.slot);
    }
}

void ThrowDeadReference() { throw DeadReference(); }

}  // namespace zentrox
