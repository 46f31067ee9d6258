#pragma once

#include "engine/core/math/vector.h"

namespace zentrox {

/// What a stage's ground or water shows where something touches it. A stage that has such effects puts one on each
/// creature that it spawns, and a ridden vehicle calls it at its own position.
// TODO(beach): the beach stage's splashes implement this; the standing stages have none, so nothing finds one yet.
class IEnvironmentEffects {
public:
    virtual void Effect(Vector3 position) = 0;

protected:
    ~IEnvironmentEffects() = default;
};

}  // namespace zentrox
