#pragma once

#include "engine/render/effects/particle_settings.h"

namespace zentrox {

/// A particle as it is at one moment.
struct ParticleState {
    Vector3 position;
    Vector3 velocity;
    Quaternion rotation;  ///< of a mesh, or of a square that faces as its emitter did
    float angle = 0;      ///< degrees, of a square
    float size = 0;
    Color color;
};

/// A particle as it was born. Its whole path follows from that, so it costs next to nothing until it is drawn.
struct Particle {
    /// In the space of its birth. `down` and `drift` are the world's, turned into that space.
    ParticleState StateNow(const ParticleSettings& settings, Vector3 down, Vector3 drift) const;

    float age = 0;  ///< seconds
    float lifetime = 0;
    Vector3 centre;   ///< of the emitter
    Quaternion axes;  ///< of the emitter
    float scale = 1;  ///< of the emitter
    Vector3 offset;
    Vector3 velocity;
    Vector3 quirk;  ///< a random direction, for wandering and tumbling
    float size = 0;
    float angle = 0;
    float spin = 0;
    Color color;
};

}  // namespace zentrox
