/*
 * Emits particles over time, by distance travelled and in bursts, and ages and removes them. Each
 * late frame, Advance ages the living, drops the expired and then lets EmitOverTime work out how
 * many are due; every birth goes through Spawn, which applies the limit on their number. Play,
 * Stop and Clear act on the emitters that the child search returns, while Emit acts on this one
 * alone. The change counter rises whenever the particles are altered, so it must be raised by any
 * new code that touches them.
 */
#include "engine/render/effects/particle_emitter.h"

#include "engine/render/mesh_renderer.h"

namespace zentrox {
namespace {

// Both are in the emitter's own axes; Spawn turns them into the world's.
struct Launch {
    Vector3 offset;
    Vector3 direction;
};

Launch PickLaunch(const ParticleSettings& settings, RandomStream& random) {
    Vector3 outwards = random.OnUnitSphere();
    switch (settings.shape) {
        case ParticleShape::Hemisphere:
            // Folds the lower half of the sphere on to the upper, so directions stay evenly
            // spread.
            outwards.z = std::abs(outwards.z);
            break;
        case ParticleShape::Cone: {
            const Vector2 spot = random.InsideUnitCircle();
            const Vector3 across{spot.x, spot.y, 0};
            // The tilt grows from the axis to the rim: with an angle of 30 degrees, a spot halfway
            // out leaves at 15.
            const float tilt = spot.magnitude() * settings.angle * kDegToRad;
            return {across * settings.radius, across.normalized() * std::sin(tilt) + Vector3::forward * std::cos(tilt)};
        }
        case ParticleShape::Circle:
            outwards = Vector3{outwards.x, outwards.y, 0}.normalized();
            break;
        case ParticleShape::Box: {
            const Vector3 share{random.Value() - 0.5f, random.Value() - 0.5f, random.Value() - 0.5f};
            return {Scale(share, settings.box), Vector3::forward};
        }
        case ParticleShape::Sphere:
            break;
    }
    return {outwards * settings.radius, outwards};
}

}  // namespace

REGISTER_COMPONENT(ParticleEmitter);

void ParticleEmitter::ListFields(FieldList& fields) {
    Renderer::ListFields(fields);
    _settings.ListFields(fields);
    fields.Add("sourceMesh", _sourceMesh);
}

void ParticleEmitter::OnCreate() { _random = RandomStream(NextLookSeed()); }

void ParticleEmitter::OnEnable() {
    Renderer::OnEnable();
    if (_settings.playOnEnable) {
        Begin();
    }
}

void ParticleEmitter::OnDisable() {
    Renderer::OnDisable();
    _isPlaying = false;
    _particles.clear();
    ++_changes;
}

void ParticleEmitter::OnLateFrame() { Advance(_settings.realTime ? Time::unscaledDelta() : Time::delta()); }

void ParticleEmitter::Play() {
    for (const Ref<ParticleEmitter>& emitter : GetComponentsInChildren<ParticleEmitter>()) {
        emitter->Begin();
    }
}

void ParticleEmitter::Stop() {
    for (const Ref<ParticleEmitter>& emitter : GetComponentsInChildren<ParticleEmitter>()) {
        emitter->_isPlaying = false;
    }
}

void ParticleEmitter::Clear() {
    for (const Ref<ParticleEmitter>& emitter : GetComponentsInChildren<ParticleEmitter>()) {
        emitter->_particles.clear();
        ++emitter->_changes;
    }
}

void ParticleEmitter::Emit(int count) {
    for (int index = 0; index < count && isActiveAndEnabled(); ++index) {
        Spawn(transform().position(), 0);
    }
}

// Does nothing while emission is still under way, so repeated calls do not restart it. A delay is
// kept as negative elapsed time: 2 seconds start at -2. Forgetting the last position stops a moved
// emitter from drawing a trail from its old place.
void ParticleEmitter::Begin() {
    if (isEmitting() || !isActiveAndEnabled()) {
        return;
    }
    _isPlaying = true;
    _isBurstDue = true;
    _elapsed = -_settings.delay;
    _owed = 0;
    _lastPosition.reset();
}

float ParticleEmitter::time() const { return Clamp(_elapsed, 0, _settings.duration); }

bool ParticleEmitter::isEmitting() const {
    // A burst that is due keeps the emitter going even when its duration is 0, so the burst is not
    // lost.
    return _isPlaying && (_settings.loop || _isBurstDue || _elapsed < _settings.duration);
}

bool ParticleEmitter::hasWorkBelow() const {
    return std::ranges::any_of(GetComponentsInChildren<ParticleEmitter>(), [](const Ref<ParticleEmitter>& emitter) {
        // Looping emitters are left out, as they would otherwise count as busy without end.
        return !emitter->_settings.loop && (emitter->isEmitting() || !emitter->_particles.empty());
    });
}

// Ageing comes before emission, because Spawn gives newborns their exact age and they must not be
// aged again in the same frame.
void ParticleEmitter::Advance(float seconds) {
    ++_changes;
    for (Particle& particle : _particles) {
        particle.age += seconds;
    }
    std::erase_if(_particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });

    if (isEmitting()) {
        EmitOverTime(seconds);
    } else if (_isPlaying && _particles.empty() && !hasWorkBelow()) {
        _isPlaying = false;
    }
}

void ParticleEmitter::EmitOverTime(float seconds) {
    const Vector3 here = transform().position();
    // On the first frame after a start there is no earlier position, so the distance is 0.
    const Vector3 before = std::exchange(_lastPosition, here).value_or(here);
    // Time spent in the delay earns no particles: going from -0.1 to 0.2 counts as 0.2 seconds.
    const float began = std::max(_elapsed, 0.0f);
    _elapsed += seconds;
    if (_elapsed < 0) {
        return;
    }
    if (std::exchange(_isBurstDue, false)) {
        Emit(_settings.burst);
    }

    // Without looping, the span ends at the duration: a step from 0.9 to 1.1 with a duration of 1
    // counts as 0.1.
    const float span = (_settings.loop ? _elapsed : time()) - began;
    _owed += _settings.rate * span + _settings.ratePerDistance * Distance(before, here);
    // Fractions carry over: a rate of 30 over 0.05 seconds owes 1.5, so one is born and 0.5 waits.
    // The clamp bounds the loop below after a long frame or a great leap.
    const int count = FloorToInt(Clamp(_owed, 0, static_cast<float>(_settings.maxParticles)));
    // Whole particles above the limit are forgotten and not saved up. A position or debt that is
    // not finite resets the remainder, which would otherwise spoil all later frames.
    _owed = IsFinite(here) && std::isfinite(_owed) ? Repeat(_owed, 1) : 0;
    // Spread over the frame, so that a fast emitter draws a line and not a row of clumps.
    for (int index = 1; index <= count; ++index) {
        // With four births over 0.1 seconds, the first lies a quarter of the way along and is
        // 0.075 seconds old; the last is here with age 0.
        const float share = static_cast<float>(index) / static_cast<float>(count);
        Spawn(Lerp(before, here, share), span * (1 - share));
    }

    if (_settings.loop && _elapsed >= _settings.duration) {
        // The overrun is kept, so loops do not drift: 2.1 seconds with a duration of 2 goes on
        // from 0.1. The new loop's burst follows on the next frame.
        _elapsed = _settings.duration > 0 ? Repeat(_elapsed, _settings.duration) : 0;
        _isBurstDue = true;
    }
}

void ParticleEmitter::Spawn(Vector3 origin, float age) {
    const auto pick = [this](FloatRange range) { return _random.Range(range.min, range.max); };
    const float lifetime = pick(_settings.lifetime);
    // Besides the limit, this turns away particles that would have expired before the frame's end.
    if (particleCount() >= _settings.maxParticles || lifetime <= age) {
        return;
    }

    // Everything is first worked out in world space, and converted below only if the particles
    // live in another space.
    Particle particle{.age = age, .lifetime = lifetime, .centre = origin, .axes = transform().rotation()};
    particle.scale = EvenScale(transform());
    const Launch launch = PickLaunch(_settings, _random);
    // A mesh point is made relative to the origin, because the offset is later added to the
    // centre.
    particle.offset =
        _sourceMesh ? _sourceMesh->RandomPoint(_random) - origin : transform().VectorToWorld(launch.offset);
    particle.velocity = particle.axes * launch.direction * (pick(_settings.speed) * particle.scale);
    particle.quirk = _random.OnUnitSphere();
    particle.size = pick(_settings.size);
    particle.angle = pick(_settings.rotation);
    particle.spin = pick(_settings.spin);
    particle.color = _settings.color;
    if (!_settings.colorVariety.keys.empty()) {
        particle.color = particle.color * _settings.colorVariety.Evaluate(_random.Value());
    }

    if (const Transform* space = simulationSpace()) {
        // Lengths are divided by the space's scale: in a space scaled by 2, a world offset of 1 is
        // stored as 0.5.
        const float shrink = 1 / EvenScale(*space);
        particle.centre = space->DirectionToLocal(particle.centre - space->position()) * shrink;
        particle.offset = space->DirectionToLocal(particle.offset) * shrink;
        particle.velocity = space->DirectionToLocal(particle.velocity) * shrink;
        particle.axes = space->rotation().inverse() * particle.axes;
        particle.scale *= shrink;
    }
    _particles.push_back(particle);
    ++_changes;
}

// Reduces an uneven scale to one number by averaging its sizes without sign: (1, -2, 3) gives 2.
// The lower bound keeps the division in Spawn finite for an object scaled to 0.
float ParticleEmitter::EvenScale(const Transform& transform) {
    const Vector3 scale = transform.worldScale();
    return std::max((std::abs(scale.x) + std::abs(scale.y) + std::abs(scale.z)) / 3, 1e-4f);
}

// A space that was set outright wins over the local-space setting; null stands for the world.
const Transform* ParticleEmitter::simulationSpace() const {
    if (_space) {
        return _space.get();
    }
    return _settings.localSpace ? &transform() : nullptr;
}

}  // namespace zentrox
