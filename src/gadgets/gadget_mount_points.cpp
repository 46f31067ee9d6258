/*
 * Puts gadgets into a creature's hands. The four-argument Equip settles the grip, finds the node,
 * and gives the gadget its flags and side before the gadget attaches itself. The overload that
 * takes an object clears the node first and then calls that virtual method, so a deer's antler is
 * hidden on either path.
 */
#include "gadgets/gadget_mount_points.h"

#include "creatures/tuning/parameter_holder.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/render/renderer.h"
#include "gadgets/gadget.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetMountPoints);
REGISTER_COMPONENT(GadgetMountPointsDeer);

void GadgetMountPoints::ListFields(FieldList& fields) {
    fields.Add("_moutPoints", _moutPoints);
    fields.Add("_categoryPointsL", _categoryPointsL);
    fields.Add("_categoryPointsR", _categoryPointsR);
    fields.Add("_handType", _handType);
    fields.Add("gadgetFlags", gadgetFlags);
    fields.Add("_handOffsetReverse", _handOffsetReverse);
}

// Falls back to the hand's default node when the category lies past the end of the list or its
// entry is empty. With two entries in _categoryPointsR, Gun (2) gives mountPoint(1).
Ref<Transform> GadgetMountPoints::GetMountPoint(int right, eGadgetCategory category) const {
    const std::vector<Ref<Transform>>& points = right == 1 ? _categoryPointsR : _categoryPointsL;
    const auto index = static_cast<size_t>(category);
    return index < points.size() && points[index] ? points[index] : mountPoint(right);
}

Ref<Transform> GadgetMountPoints::Equip(Ref<Gadget> gadget, int right, eTEAM_ID team, bool lerp) {
    eHandType handType = _handType;
    bool reverse = _handOffsetReverse;
    // A grip from the record also decides the offset: Outer reverses it, any other grip does not,
    // and _handOffsetReverse is then ignored.
    if (const auto param = GetComponent<ParameterHolder>(); param && param->parametor().GetHandType(handType, right)) {
        reverse = handType == eHandType::Outer;
    }

    const Ref<Transform> node = GetMountPoint(right, gadget->gadgetCategory());
    gadget->SetFlag(gadgetFlags);
    gadget->SetRight(right, reverse);
    gadget->Equip(node, team, lerp, handType);
    return node;
}

Ref<Transform> GadgetMountPoints::Equip(SceneObject& gadgetObject, int right, eTEAM_ID team) {
    const Ref<Gadget> gadget = gadgetObject.GetComponent<Gadget>();
    if (const Ref<Transform> node = GetMountPoint(right, gadget->gadgetCategory()); node->childCount() > 0) {
        Destroy(node->child(0).object());
    }
    return Equip(gadget, right, team, false);
}

void GadgetMountPointsDeer::ListFields(FieldList& fields) {
    GadgetMountPoints::ListFields(fields);
    fields.Add("_antlers", _antlers);
}

Ref<Transform> GadgetMountPointsDeer::Equip(Ref<Gadget> gadget, int right, eTEAM_ID team, bool lerp) {
    const Ref<Transform> node = GadgetMountPoints::Equip(gadget, right, team, lerp);
    // The antler stays hidden until DestroyEquip is called for the same hand.
    _antlers.at(right)->SetEnabled(false);
    return node;
}

void GadgetMountPointsDeer::DestroyEquip(int right) { _antlers.at(right)->SetEnabled(true); }

}  // namespace zentrox
