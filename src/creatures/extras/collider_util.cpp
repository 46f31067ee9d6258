/*
 * Adds up the volumes of colliders by shape: the size in the collider's own space is found first
 * and then multiplied by the volume of its world scale.
 */
#include "creatures/extras/collider_util.h"

#include "engine/physics/shape_colliders.h"
#include "framework/math/vector_extensions.h"

namespace zentrox {
namespace {

float BallVolume(float radius) { return 4 * kPi * radius * Square(radius) / 3; }

float UnscaledVolume(Ref<Collider> collider) {
    if (const auto sphere = collider.As<SphereCollider>()) {
        return BallVolume(sphere->radius());
    }
    if (const auto capsule = collider.As<CapsuleCollider>()) {
        return BallVolume(capsule->radius()) + kPi * Square(capsule->radius()) * capsule->height();
    }
    // A collider that is no sphere, capsule or box ends here with 0.
    const auto box = collider.As<BoxCollider>();
    return box ? Volume(box->size()) : 0;
}

}  // namespace

float ColliderUtil::CalcVolume(std::span<const Ref<Collider>> colliders) {
    float total = 0;
    for (const Ref<Collider>& collider : colliders) {
        if (!collider->isTrigger()) {
            // Scaling by 2, 1 and 3 along the axes makes the volume 6 times as large.
            total += UnscaledVolume(collider) * Volume(collider->transform().worldScale());
        }
    }
    return total;
}

}  // namespace zentrox
