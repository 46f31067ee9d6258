#pragma once

#include "engine/core/enum.h"

namespace zentrox {

class FieldList;

/// How the values of two surfaces make one. Where their rules differ, the later in this list is used.
NAMED_ENUM(CombineRule, uint8_t, Average, Minimum, Multiply, Maximum);

/// How a surface grips and bounces. A plain value: colliders hold their own copy.
struct PhysicsMaterial {
    float staticFriction = 0.6f;
    float dynamicFriction = 0.6f;
    float bounciness = 0;
    CombineRule frictionRule = CombineRule::Average;
    CombineRule bounceRule = CombineRule::Average;

    void ListFields(FieldList& fields);
    bool operator==(const PhysicsMaterial&) const = default;
};

/// A surface with no friction slides on anything, whatever the rules.
float CombinedFriction(const PhysicsMaterial& one, const PhysicsMaterial& other, bool sliding);
float CombinedBounciness(const PhysicsMaterial& one, const PhysicsMaterial& other);

}  // namespace zentrox
