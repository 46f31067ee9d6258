/*
 * Equips the set gadget once at start, on side P0 and for any hand; without one nothing happens.
 */
#include "battle/tutorial/test_equip_gadget.h"

#include "gadgets/gadget.h"

namespace zentrox {

REGISTER_COMPONENT(TestEquipGadget);

void TestEquipGadget::ListFields(FieldList& fields) { fields.Add("_gadget", _gadget); }

void TestEquipGadget::OnStart() {
    if (_gadget) {
        _gadget->Equip(transform(), eTEAM_ID::P0, false, eHandType::Any);
    }
}

}  // namespace zentrox
