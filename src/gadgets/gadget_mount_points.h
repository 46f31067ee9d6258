#pragma once

#include "battle/team.h"
#include "engine/scene/component.h"
#include "gadgets/gadget_type.h"
#include "gadgets/hand_type.h"

namespace zentrox {

class Gadget;

NAMED_ENUM(eGadetMountPoint, int, Left, Right);
class Renderer;

/// The nodes at which a creature's hands hold gadgets. Each is a child of its hand's body; index 0 is the left.
class GadgetMountPoints : public Component {
public:
    /// The hand's node for that category, or else its default one.
    Ref<Transform> GetMountPoint(int right, eGadgetCategory category) const;
    Ref<Transform> mountPoint(int right) const { return _moutPoints.at(right); }

    /// Puts the gadget in the hand, gliding there with `lerp`, and returns the node that holds it.
    virtual Ref<Transform> Equip(Ref<Gadget> gadget, int right, eTEAM_ID team, bool lerp);
    /// For a creature on show: the gadget takes the place of whatever that node holds.
    Ref<Transform> Equip(SceneObject& gadgetObject, int right, eTEAM_ID team);
    /// The hand of a creature on show has been emptied.
    virtual void DestroyEquip(int /*right*/) {}

    /// Added to every gadget that is equipped here.
    eGadgetFlags gadgetFlags = eGadgetFlags::None;

protected:
    void ListFields(FieldList& fields) override;

private:
    std::array<Ref<Transform>, 2> _moutPoints;
    std::vector<Ref<Transform>> _categoryPointsL;
    std::vector<Ref<Transform>> _categoryPointsR;
    eHandType _handType = eHandType::Any;  ///< this and the next serve when the creature's record names no grip
    bool _handOffsetReverse = false;
};

/// For a creature whose antlers make way for what it holds.
class GadgetMountPointsDeer : public GadgetMountPoints {
public:
    using GadgetMountPoints::Equip;
    Ref<Transform> Equip(Ref<Gadget> gadget, int right, eTEAM_ID team, bool lerp) override;
    void DestroyEquip(int right) override;

protected:
    void ListFields(FieldList& fields) override;

private:
    std::array<Ref<Renderer>, 2> _antlers;
};

}  // namespace zentrox
