#pragma once

#include <vector>

#include "engine/assets/asset.h"
#include "engine/scene/component.h"

namespace zentrox {

class Collider;
class Material;
class RigidBody;

/// The marks that hits leave on a shell.
// TODO(appearance): paint and fade the marks.
class DamageFX : public Component {
public:
    void DealDamage(Ref<Collider> /*hitCollider*/, Ref<RigidBody> /*hitRigidbody*/, const Vector3& /*point*/,
                    float /*hitRadius*/, float /*dirt*/ = 1, float /*burn*/ = 1, float /*heat*/ = 1,
                    float /*clip*/ = 0) {}

    /// The renderer's own copies, from the start on.
    const std::vector<AssetRef<Material>>& cachedMaterials() const { return _cachedMaterials; }

private:
    std::vector<AssetRef<Material>> _cachedMaterials;
};

}  // namespace zentrox
