#pragma once

#include "engine/core/math/random.h"
#include "engine/render/effects/particle.h"
#include "engine/render/renderer.h"

namespace zentrox {

class MeshRenderer;

/// Emits and draws particles. Playing, stopping and clearing also reach the emitters below it.
class ParticleEmitter : public Renderer {
public:
    /// After everything that moves it.
    static constexpr int kPriority = 1000;

    /// Changes to what a particle starts with leave the living ones alone.
    ParticleSettings& settings() {
        ++_changes;
        return _settings;
    }
    const ParticleSettings& settings() const { return _settings; }

    /// Starts from the beginning, unless it is emitting already.
    void Play();
    /// Emits no more. The living particles run their course.
    void Stop();
    void Clear();
    /// Emits at once, whether or not it plays.
    void Emit(int count);

    /// From `Play` until `Stop`, or until a one-shot effect's last particle is gone, those of emitters below included.
    bool isPlaying() const { return _isPlaying; }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    /// Seconds into the current round of emission, at most its duration.
    float time() const;

    /// Particles start on this renderer's surface in place of the shape. Empty to go back to the shape.
    void SetSourceMesh(Ref<MeshRenderer> source) { _sourceMesh = source; }
    /// Particles move along with this transform.
    void SetSimulationSpace(Ref<Transform> space) { _space = space; }

    /// Every frame does this by itself; tools call it to reach a moment of the effect.
    void Advance(float seconds);

    /// The living particles, in the world.
    std::vector<ParticleState> States() const { return WorldStates(); }

    std::optional<Bounds> bounds() const override;
    void Submit(DrawList& list) const override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;
    void OnFieldsChanged() override { ++_changes; }
    std::string DefaultMaterial(size_t) const override { return "materials/particles/glow"; }

private:
    /// One factor for all three axes.
    static float EvenScale(const Transform& transform);

    void Begin();
    bool isEmitting() const;
    bool hasWorkBelow() const;
    void EmitOverTime(float seconds);
    void Spawn(Vector3 origin, float age);
    const Transform* simulationSpace() const;
    /// Every view of a frame asks for the bounds and then draws, so the states are worked out once for each change of
    /// the particles, the settings or the simulation space.
    const std::vector<ParticleState>& WorldStates() const;

    ParticleSettings _settings;
    Ref<MeshRenderer> _sourceMesh;
    Ref<Transform> _space;

    std::vector<Particle> _particles;
    RandomStream _random;
    bool _isPlaying = false;
    float _elapsed = 0;  ///< seconds into the round; negative during the delay
    bool _isBurstDue = false;
    float _owed = 0;  ///< the part of a particle that the rates have run up
    std::optional<Vector3> _lastPosition;

    /// What the states were worked out from.
    struct StatesKey {
        uint32_t changes;
        Vector3 origin;
        Quaternion turn;
        float scale;

        bool operator==(const StatesKey&) const = default;
    };
    uint32_t _changes = 0;  ///< of the particles or the settings
    mutable std::optional<StatesKey> _statesKey;
    mutable std::vector<ParticleState> _states;
};

}  // namespace zentrox
