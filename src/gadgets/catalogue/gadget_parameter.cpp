/*
 * Registers the tuning fields of a gadget under the names by which data reaches them. A member
 * left out of these lists would keep its default from the header.
 */
#include "gadgets/catalogue/gadget_parameter.h"

namespace zentrox {

void GadgetParameter::ViewOnlyParam::ListFields(FieldList& fields) {
    fields.Add("_range", _range);
    fields.Add("_special", _special);
    fields.Add("_area", _area);
}

void GadgetParameter::ListFields(FieldList& fields) {
    fields.Add("_gadgetType", _gadgetType);
    fields.Add("_gadgetCategory", _gadgetCategory);
    fields.Add("_descFlags", _descFlags);
    fields.Add("_mass", _mass);
    fields.Add("_sharpness", _sharpness);
    fields.Add("_guardStance", _guardStance);
    fields.Add("_defaultZStance", _defaultZStance);
    fields.Add("_armEquipedCenterOfset", _armEquipedCenterOfset);
    fields.Add("_twoHand", _twoHand);
    fields.Add("_lowAngle", _lowAngle);
    fields.Add("_highAngle", _highAngle);
    fields.Add("_collideDisableOnViewer", _collideDisableOnViewer);
    fields.Add("_parryRatio", _parryRatio);
    fields.Add("_reversePunchingJointAngle", _reversePunchingJointAngle);
    // The nested struct is one entry here, and its three figures are listed by its own ListFields.
    fields.Add("_viewOnlyParam", _viewOnlyParam);
    // This key has no leading underscore, unlike its neighbours; the spelling must match the data.
    fields.Add("solverIteration", solverIteration);
    fields.Add("_preferredHand", _preferredHand);
    fields.Add("_staminaDamageRatio", _staminaDamageRatio);
    fields.Add("_staminaAttackRatio", _staminaAttackRatio);
}

}  // namespace zentrox
