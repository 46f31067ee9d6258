#pragma once

#include <optional>
#include <vector>

#include "battle/stage/environment_effects.h"
#include "engine/assets/asset.h"
#include "engine/core/math/random.h"
#include "engine/scene/component.h"

namespace zentrox {

class AudioClip;
class AudioSource;
class CreatureBody;
class CreatureSpawner;
class ParticleController;
class WaterInputDrawer;

/// The beach's sounds: a splash now and then, and a surf that swells with the splashing and dies away.
class BeachEffects : public Component {
public:
    /// Raises the surf, and plays a splash at `position` unless one played less than `_seInterval` ago.
    void AddEffect(Vector3 position);
    float surfVolume() const;

protected:
    void ListFields(FieldList& fields) override;
    void OnStep() override;

private:
    Ref<AudioSource> _wavesAudio;
    std::vector<AssetRef<AudioClip>> _splashes;
    float _seInterval = 0.5f;
    float _prevSeTime = -1e9f;
    RandomStream _pick;  ///< which splash, apart from the game's own draws
};

/// Splashes where its creature's feet, or a long gadget's tip, dip below the sea.
class BeachSplashEffects : public Component, public IEnvironmentEffects {
public:
    void SetPoint(Ref<Transform> point) { point_ = point; }
    void Effect(Vector3 position) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnLateFrame() override;

private:
    Ref<ParticleController> _worldSplashEffect;
    Ref<Transform> point_;
    Ref<CreatureBody> _body;
    float _seaAlt = 0;
    Ref<BeachEffects> _beachEffects;
    Vector3 _prevPosition{1e9f, 1e9f, 1e9f};
    float _emitDist = 0.2f;
};

/// Ripples the water ahead of a moving creature, the more often the faster it goes.
class BeachWaveEmitter : public Component {
public:
    /// Seconds between ripples at `speed`; none at 1 unit a second or slower.
    static std::optional<float> IntervalAt(float speed, float interval = 1);

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Ref<WaterInputDrawer> _waterInput;
    Ref<CreatureBody> _body;
    float _interval = 1;
    float _prevTime = -1e9f;
};

/// Gives every creature that the scene's spawners bring onto the beach its splashes and ripples.
class BeachSetup : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;

private:
    void Equip(Ref<SceneObject> creature);

    Ref<BeachSplashEffects> _effects;  ///< the template, inactive
};

}  // namespace zentrox
