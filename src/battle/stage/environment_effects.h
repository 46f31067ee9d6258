#pragma once

#include "engine/core/math/vector.h"

namespace zentrox {

/// What a stage's ground or water shows where something touches it: on the beach, a splash. A stage that has such
/// effects puts one on each creature that it spawns, and a ridden vehicle calls it at its own position.
class IEnvironmentEffects {
public:
    virtual void Effect(Vector3 position) = 0;

protected:
    virtual ~IEnvironmentEffects() = default;
};

}  // namespace zentrox
