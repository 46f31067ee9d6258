/*
 * Computes a particle's state directly from its birth values and its age, without stepping through
 * earlier frames. Drag, pull, swirl and wandering each have a closed formula, so the same inputs
 * give the same state at any frame rate.
 */
#include "engine/render/effects/particle.h"

namespace zentrox {
namespace {

/// How a motion has gone after some time under drag.
struct Flight {
    float speedLeft;  ///< the share of the starting speed
    float coasted;    ///< distance for each unit of starting speed; also the speed for each unit of acceleration
    float pulled;     ///< distance for each unit of acceleration
};

// Solves motion whose drag is proportional to speed. With drag 1 after 1 second, about 0.37 of the
// speed is left, and each unit of starting speed has covered about 0.63.
Flight FlightAfter(float seconds, float drag) {
    constexpr float kLeastDrag = 0.01f;
    // The formulas below divide by the drag, so near zero the plain ones without drag are used.
    if (drag < kLeastDrag) {
        return {1, seconds, seconds * seconds / 2};
    }
    const float speedLeft = std::exp(-drag * seconds);
    const float coasted = (1 - speedLeft) / drag;
    return {speedLeft, coasted, (seconds - coasted) / drag};
}

Vector3 Wander(Vector3 quirk, float age) {
    const auto wave = [age](float seed) {
        // Subtracting the wave's value at age 0 makes the wandering start from nothing, so a
        // particle does not jump at birth.
        return std::sin(seed * 40 + age * (2.5f + 1.5f * seed)) - std::sin(seed * 40);
    };
    return {wave(quirk.x), wave(quirk.y), wave(quirk.z)};
}

}  // namespace

ParticleState Particle::StateNow(const ParticleSettings& settings, Vector3 down, Vector3 drift) const {
    const float life = age / lifetime;
    const Flight flight = FlightAfter(age, settings.drag);
    const Vector3 pull = down * settings.gravity;
    const Vector3 swirlAxis = axes * Vector3::forward;
    const Quaternion swirl = Quaternion::AngleAxis(settings.swirl * age, swirlAxis);
    const Vector3 thrown = swirl * (offset + velocity * flight.coasted);

    ParticleState state;
    // The emitter has already scaled the offset and velocity, while pull and drift arrive
    // unscaled, so only they are multiplied here.
    state.position = centre + thrown + (pull * flight.pulled + drift * age) * scale;
    if (settings.turbulence != 0) {
        state.position += Wander(quirk, age) * (settings.turbulence * scale);
    }
    // The cross product is the speed that turning about the swirl axis adds; it needs radians,
    // while the setting is in degrees.
    state.velocity = swirl * velocity * flight.speedLeft + (pull * flight.coasted + drift) * scale +
                     Cross(swirlAxis, thrown) * (settings.swirl * kDegToRad);
    state.angle = angle + spin * age;
    state.rotation =
        axes * Quaternion::AngleAxis(state.angle, settings.facing == ParticleFacing::Camera ? quirk : Vector3::forward);
    state.size = size * scale * (settings.sizeOverLife.keys.empty() ? 1 : settings.sizeOverLife.Evaluate(life));
    state.color = settings.colorOverLife.keys.empty() ? color : color * settings.colorOverLife.Evaluate(life);
    return state;
}

}  // namespace zentrox
