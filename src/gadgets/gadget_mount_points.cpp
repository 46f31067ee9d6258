#include "gadgets/gadget_mount_points.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetMountPoints);

void GadgetMountPoints::ListFields(FieldList& fields) {
    fields.Add("_moutPoints", _moutPoints);
    fields.Add("_categoryPointsL", _categoryPointsL);
    fields.Add("_categoryPointsR", _categoryPointsR);
    fields.Add("_handType", _handType);
    fields.Add("gadgetFlags", gadgetFlags);
    fields.Add("_handOffsetReverse", _handOffsetReverse);
}

Ref<Transform> GadgetMountPoints::GetMountPoint(int right, eGadgetCategory category) const {
    const std::vector<Ref<Transform>>& points = right == 1 ? _categoryPointsR : _categoryPointsL;
    const auto index = static_cast<size_t>(category);
    return index < points.size() && points[index] ? points[index] : mountPoint(right);
}

Ref<Transform> GadgetMountPoints::Equip(Ref<Gadget> /*gadget*/, int right, eTEAM_ID /*team*/, bool /*lerp*/) {
    // TODO(gadgets): hand the gadget its flags, side and node.
    return mountPoint(right);
}

}  // namespace zentrox
