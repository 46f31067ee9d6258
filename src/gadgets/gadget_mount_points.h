#pragma once

#include "battle/team.h"
#include "engine/scene/component.h"
#include "gadgets/gadget_type.h"
#include "gadgets/hand_type.h"

namespace zentrox {

class Gadget;

/// The nodes at which a creature's hands hold gadgets. Index 0 is the left hand.
class GadgetMountPoints : public Component {
public:
    /// The hand's node for that category, or else its default one.
    Ref<Transform> GetMountPoint(int right, eGadgetCategory category) const;
    Ref<Transform> mountPoint(int right) const { return _moutPoints.at(right); }

    /// Puts the gadget in the hand, gliding there with `lerp`, and returns the node that holds it.
    virtual Ref<Transform> Equip(Ref<Gadget> gadget, int right, eTEAM_ID team, bool lerp);

    /// Added to every gadget that is equipped here.
    eGadgetFlags gadgetFlags = eGadgetFlags::None;

protected:
    void ListFields(FieldList& fields) override;

private:
    std::array<Ref<Transform>, 2> _moutPoints;
    std::vector<Ref<Transform>> _categoryPointsL;
    std::vector<Ref<Transform>> _categoryPointsR;
    eHandType _handType = eHandType::Any;
    bool _handOffsetReverse = false;
};

}  // namespace zentrox
