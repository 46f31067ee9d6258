/*
 * Combines the friction and bounce of two touching surfaces into one value each, by the later of
 * their two rules.
 */
#include "engine/physics/physics_material.h"

#include <algorithm>

#include "engine/core/fields.h"

namespace zentrox {
namespace {

// For 0.6 and 0.2, Minimum gives 0.2, Multiply 0.12, Maximum 0.6 and Average, the default case,
// 0.4.
float Combine(float one, float other, CombineRule rule) {
    switch (rule) {
        case CombineRule::Minimum:
            return std::min(one, other);
        case CombineRule::Multiply:
            return one * other;
        case CombineRule::Maximum:
            return std::max(one, other);
        default:
            return (one + other) / 2;
    }
}

}  // namespace

void PhysicsMaterial::ListFields(FieldList& fields) {
    fields.Add("staticFriction", staticFriction);
    fields.Add("dynamicFriction", dynamicFriction);
    fields.Add("bounciness", bounciness);
    fields.Add("frictionRule", frictionRule);
    fields.Add("bounceRule", bounceRule);
}

float CombinedFriction(const PhysicsMaterial& one, const PhysicsMaterial& other, bool sliding) {
    const float first = sliding ? one.dynamicFriction : one.staticFriction;
    const float second = sliding ? other.dynamicFriction : other.staticFriction;
    // The zero test comes before the rule, because 0 with 0.6 would otherwise give 0.3 under
    // Average and 0.6 under Maximum.
    return first > 0 && second > 0 ? Combine(first, second, std::max(one.frictionRule, other.frictionRule)) : 0;
}

float CombinedBounciness(const PhysicsMaterial& one, const PhysicsMaterial& other) {
    return Combine(one.bounciness, other.bounciness, std::max(one.bounceRule, other.bounceRule));
}

}  // namespace zentrox
