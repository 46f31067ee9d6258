#pragma once

#include "engine/assets/asset.h"

namespace zentrox {

struct Mesh;

/// A value that each particle picks for itself. Content writes one number or `[min, max]`.
struct FloatRange {
    constexpr FloatRange(float value = 0) : min(value), max(value) {}
    constexpr FloatRange(float least, float most) : min(least), max(most) {}

    constexpr FloatRange operator*(float factor) const { return {min * factor, max * factor}; }
    constexpr bool operator==(const FloatRange&) const = default;

    float min;
    float max;
};

DECLARE_FIELD_CODEC(FloatRange);

/// Where particles start and which way they fly. Cones, hemispheres and boxes point along z; a circle lies around it.
NAMED_ENUM(ParticleShape, uint8_t, Sphere, Hemisphere, Cone, Circle, Box);

NAMED_ENUM(ParticleFacing, uint8_t,
           Camera,   // a square that faces the viewer
           Stretch,  // a streak along its motion
           Emitter,  // a square in the emitter's x and y
           Ground);  // a square that lies flat

/// Everything about an effect. Lengths and speeds grow with the emitter's scale.
struct ParticleSettings {
    void ListFields(FieldList& fields);

    float duration = 1;  ///< seconds of emission
    float delay = 0;     ///< seconds
    bool loop = false;
    bool playOnEnable = true;
    bool realTime = false;    ///< ignores the time scale
    bool localSpace = false;  ///< particles move along with the emitter

    int burst = 0;              ///< particles at the start of each round
    float rate = 0;             ///< particles a second
    float ratePerDistance = 0;  ///< particles for each unit that the emitter moves
    int maxParticles = 500;

    ParticleShape shape = ParticleShape::Sphere;
    float radius = 0;
    float angle = 25;  ///< degrees from a cone's axis
    Vector3 box = Vector3::one;

    FloatRange lifetime = 1;  ///< seconds
    FloatRange speed = 0;
    FloatRange size = 1;
    /// The largest share of a view's height that one particle may cover, however near the camera; 0 for no limit. So
    /// a burst looks the same in a small view as in the whole screen, and never fills it.
    float maxViewShare = 0;
    FloatRange rotation = 0;  ///< degrees
    FloatRange spin = 0;      ///< degrees a second
    Color color = Color::white;
    Gradient colorVariety;  ///< each particle's colour is multiplied by one picked from this

    float gravity = 0;     ///< units a second squared, downwards
    float drag = 0;        ///< speed falls by a factor of e in 1 / drag seconds
    Vector3 drift;         ///< a steady velocity, in the world's axes
    float swirl = 0;       ///< degrees a second around the emitter's z
    float turbulence = 0;  ///< how far a particle wanders

    /// Factors over a particle's life, from 0 to 1.
    Curve sizeOverLife;
    Gradient colorOverLife;

    ParticleFacing facing = ParticleFacing::Camera;
    float stretch = 0.05f;  ///< seconds of its motion that a streak covers
    AssetRef<Mesh> mesh;    ///< drawn in place of a square
};

}  // namespace zentrox
