#pragma once

#include "engine/scene/component.h"

// TODO(battle): drive the emitters and their sounds.

namespace zentrox {

/// An effect that is played and stopped as a whole.
class ParticleController : public Component {
public:
    bool isPlaying() const { return false; }
    /// Plays, or stops without clearing.
    void SetPlaying(bool /*playing*/) {}
    void Play() {}
    void Stop(bool /*clear*/ = false) {}
    /// Stops the particles alone.
    void PSStop() {}
    void SetStrength(float /*ratio*/) {}
};

/// An effect with a sound that fades when it stops.
class ParticleControllerWithAudio : public ParticleController {
public:
    void SetVolume(float /*volume*/) {}
};

/// An effect that fades unless it is shown again and again.
class ParticleFader : public Component {
public:
    void Show() {}
};

/// The souls that fly from a beaten enemy to the player.
class OneshotParticleSouls : public Component {
public:
    void SetTarget(Ref<Transform> /*target*/) {}
};

}  // namespace zentrox
