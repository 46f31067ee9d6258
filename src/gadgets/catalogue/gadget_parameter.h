#pragma once

#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/math/vector.h"
#include "gadgets/gadget_type.h"
#include "gadgets/hand_type.h"

namespace zentrox {

/// The extra descriptions on a gadget's detail screen.
FLAGS_ENUM(eGadgetDesc, int, TRANSFORM = 1, CHAIN = 2, JAVELIN = 4, SAW = 8, ANCHOR = 16, EXCALIBUR = 32, FLY = 64,
           ENERGY = 128, PSY = 256, RIDE = 512, HYPER_STAY = 1024,
           AlwaysShowDesc = TRANSFORM | CHAIN | JAVELIN | SAW | EXCALIBUR | RIDE);

/// The tuning of one kind of gadget. An online regulation overrides the fields by their names.
class GadgetParameter : public DataAsset {
public:
    static constexpr int GadgetDescNum = 11;

    /// Figures for the detail screen, which no rule reads.
    struct ViewOnlyParam {
        void ListFields(FieldList& fields);

        float _range = 0;
        float _special = 0;
        float _area = 0;
    };

    bool HasGadgetDesc(eGadgetDesc bits) const { return (_descFlags & bits) == bits; }
    float swingAngle() const { return _lowAngle + _highAngle; }

    void ListFields(FieldList& fields) override;

    eGadgetType _gadgetType = eGadgetType::None;
    eGadgetCategory _gadgetCategory = eGadgetCategory::Sword;
    eGadgetDesc _descFlags{};
    float _mass = 1;
    float _sharpness = 1;               ///< below 1 a hit also drains the victim's body stamina
    std::vector<Vector3> _guardStance;  ///< by hand, as a place in the arm's reach box
    float _defaultZStance = 0;          ///< how far into that box the arm stays at least
    Vector3 _armEquipedCenterOfset;
    bool _twoHand = false;
    float _lowAngle = 30;   ///< degrees that the wrist lets it swing towards its edge
    float _highAngle = 50;  ///< and towards its back
    bool _collideDisableOnViewer = false;
    float _parryRatio = 1;  ///< the stamina that a claw's parry costs the holding arm
    bool _reversePunchingJointAngle = false;
    ViewOnlyParam _viewOnlyParam;
    int solverIteration = 0;
    eHandType _preferredHand = eHandType::Any;
    float _staminaDamageRatio = 1;  ///< on the stamina that its holder loses in a clash
    float _staminaAttackRatio = 1;  ///< on the stamina that the other side loses
};

}  // namespace zentrox
