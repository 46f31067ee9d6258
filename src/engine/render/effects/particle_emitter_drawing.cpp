/*
 * Turns the living particles into bounds and draw calls. WorldStates works the states out in the
 * simulation space, carries them into the world and caches them; bounds and Submit both start from
 * that cache. Submit takes a copy, since it reorders and shrinks the states for one view, and then
 * adds a mesh or a square for each.
 */
#include "engine/assets/mesh.h"
#include "engine/render/effects/particle_emitter.h"
#include "engine/render/pipeline/draw_list.h"

namespace zentrox {
namespace {

/// From the middle of a square to its edges. Its texture's u runs along `right`.
struct HalfAxes {
    Vector3 right;
    Vector3 up;
};

// The axes are half the particle's size long, so corners lie at plus and minus one axis from the
// middle. Camera facing is also what Stretch falls back on.
HalfAxes AxesOf(const ParticleState& state, const ParticleSettings& settings, const DrawList& list) {
    const float half = state.size / 2;
    Quaternion plane = list.rotation() * Quaternion::AngleAxis(state.angle, Vector3::forward);
    switch (settings.facing) {
        case ParticleFacing::Stretch: {
            const Vector3 toEye = (list.eye() - state.position).normalized();
            const Vector3 seen = ProjectOnPlane(state.velocity, toEye);
            // A particle that stands still or flies straight along the line of sight shows no
            // direction, so it leaves the switch with the camera's plane.
            if (const Vector3 along = seen.normalized(); along != Vector3::zero) {
                // The streak is as long as the size plus the visible speed times the stretch. Size
                // 0.2, speed 10 and stretch 0.05 give a half length of 0.1 + 0.25, so 0.7 in all,
                // and a width of 0.2.
                return {along * half + seen * (settings.stretch / 2), Cross(along, toEye) * half};
            }
            break;
        }
        case ParticleFacing::Emitter:
            plane = state.rotation;
            break;
        case ParticleFacing::Ground:
            plane = Quaternion::Euler(90, state.angle, 0);
            break;
        case ParticleFacing::Camera:
            break;
    }
    return {plane * Vector3::right * half, plane * Vector3::up * half};
}

/// Shrinks a particle that would cover more of the view's height than it may.
void KeepToShareOfView(ParticleState& state, float share, const DrawList& list) {
    if (share <= 0 || list.fieldOfView() <= 0) {
        return;
    }
    // Depth is measured along the view direction, not as the distance to the eye. Behind the eye
    // it counts as 0, which shrinks the particle to nothing.
    const float depth = Dot(state.position - list.eye(), list.rotation() * Vector3::forward);
    const float viewHeight = 2 * std::max(depth, 0.0f) * std::tan(list.fieldOfView() * kDegToRad / 2);
    // With a field of view of 60 degrees, the view is about 11.5 high at depth 10, so a share of
    // 0.1 caps the size at about 1.15.
    state.size = std::min(state.size, share * viewHeight);
}

void AddSquare(DrawList& list, const ParticleState& state, HalfAxes axes) {
    const Vector3 normal = Cross(axes.up, axes.right).normalized();
    const glm::vec4 color = ToLinear(state.color);
    const auto corner = [&](float u, float v) {
        return EffectVertex{state.position + axes.right * (2 * u - 1) + axes.up * (2 * v - 1), normal, {u, v}, color};
    };
    // In this order the strip's two triangles share the diagonal from (0, 1) to (1, 0) and fill
    // the square.
    list.AddStrip(std::array{corner(0, 0), corner(0, 1), corner(1, 0), corner(1, 1)});
}

}  // namespace

const std::vector<ParticleState>& ParticleEmitter::WorldStates() const {
    const Transform* space = simulationSpace();
    const StatesKey key{.changes = _changes,
                        .origin = space ? space->position() : Vector3::zero,
                        .turn = space ? space->rotation() : Quaternion::identity,
                        .scale = space ? EvenScale(*space) : 1};
    // The key holds no particle data, so a change to the particles that does not raise _changes
    // would leave old states on show.
    if (_statesKey == key) {
        return _states;
    }
    _statesKey = key;
    _states.clear();
    _states.reserve(_particles.size());
    for (const Particle& particle : _particles) {
        // Down and drift are directions in the world. They are turned back into the simulation
        // space here because the lines below turn the results out again.
        ParticleState state =
            particle.StateNow(_settings, key.turn.inverse() * Vector3::down, key.turn.inverse() * _settings.drift);
        state.position = key.origin + key.turn * state.position * key.scale;
        state.velocity = key.turn * state.velocity * key.scale;
        state.rotation = key.turn * state.rotation;
        state.size *= key.scale;
        _states.push_back(state);
    }
    return _states;
}

std::optional<Bounds> ParticleEmitter::bounds() const {
    const Mesh* mesh = _settings.mesh.get();
    // The distance to the farthest possible corner holds for any rotation. For a unit square it is
    // half the diagonal, about 0.71.
    const float reach =
        mesh ? glm::length(glm::max(-mesh->boundsMin, mesh->boundsMax)) : std::numbers::sqrt2_v<float> / 2;
    const float stretch = _settings.facing == ParticleFacing::Stretch ? _settings.stretch : 0;

    std::optional<Bounds> all;
    for (const ParticleState& state : WorldStates()) {
        // Submit can only make a particle smaller than this, so the bounds hold for every view.
        const float across = 2 * reach * state.size + state.velocity.magnitude() * stretch;
        Enclose(all, Bounds::Around(state.position, Vector3::one * across));
    }
    return all;
}

void ParticleEmitter::Submit(DrawList& list) const {
    std::vector<ParticleState> states = WorldStates();
    if (sharedMaterial()->blend() == Blend::Alpha) {
        // Farthest first, so nearer particles blend over those behind them. The stable sort keeps
        // particles at equal distances in their stored order.
        std::ranges::stable_sort(states, std::greater{}, [&list](const ParticleState& state) {
            return (state.position - list.eye()).sqrMagnitude();
        });
    }
    for (ParticleState& state : states) {
        // Must come before the matrix and the axes, which both read the size.
        KeepToShareOfView(state, _settings.maxViewShare, list);
        if (_settings.mesh) {
            const glm::mat4 toWorld = ToMatrix(state.position, state.rotation, Vector3::one * state.size);
            list.AddMesh(_settings.mesh, Pose(toWorld, ToLinear(state.color)));
        } else {
            AddSquare(list, state, AxesOf(state, _settings, list));
        }
    }
}

}  // namespace zentrox
