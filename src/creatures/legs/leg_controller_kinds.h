#pragma once

#include "creatures/legs/leg_controller.h"

namespace zentrox {

/// Legs whose rearmost pairs paddle while the creature is upright with no footing.
class LegControllerSwimer : public LegController {
protected:
    void ListFields(FieldList& fields) override;
    float GetEffectorUpratio(int side) const override { return MeanFootLift(side, walkingLegCount()); }
    void JobCache(float widthRatio, const Vector3& stanceOffset) override;

private:
    int walkingLegCount() const { return std::max(0, legCount() - _swimLegCount); }
    void Paddle(int side, int index);

    int _swimLegCount = 2;  ///< on each side
    float _swimSpeed = 4;   ///< strokes each second, up or down
};

/// Legs that swing back out of the way of an arm that reaches outward.
class LegControllerWithArm : public LegController {
protected:
    void ListFields(FieldList& fields) override;
    void OnStep() override;

private:
    float _width = 4;  ///< how far they swing for a given reach
};

}  // namespace zentrox
