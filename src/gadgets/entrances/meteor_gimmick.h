#pragma once

#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/math/quaternion.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class AudioClip;
class GimmickMeteor;
class Light;
class LightingSettings;
class ParticleController;
class PostVolume;

/// A stage's reaction to creatures that arrive by meteor, for as long as any such shell is there.
class MeteorGimmick : public SingletonBehaviour<MeteorGimmick> {
public:
    virtual void AddMeteor(Ref<GimmickMeteor> meteor);
    virtual void RemoveMeteor(Ref<GimmickMeteor> meteor);

protected:
    /// The shells that are still there.
    std::vector<Ref<GimmickMeteor>> liveMeteors();

    std::vector<Ref<GimmickMeteor>> meteors;
};

/// On the beach the day turns to night at the first meteor, with night music and falling lights in the sky. The lights
/// stop with the last meteor; the night stays.
class MeteorGimmickBeach : public MeteorGimmick {
protected:
    void ListFields(FieldList& fields) override;
    void OnLateFrame() override;

private:
    void Play(bool on);
    Routine LightingChange(AssetRef<LightingSettings> target);

    std::vector<Ref<ParticleController>> _effects;
    AssetRef<LightingSettings> _nightLighting;
    Ref<Light> _mainLight;
    Ref<Transform> _skySun;
    AssetRef<AudioClip> _nightBgm;
    Ref<PostVolume> _postProcessDay;
    Ref<PostVolume> _postProcessNihgt;
    bool _night = false;
    bool _playing = false;
};

/// In the hall a chandelier rides down with the falling creatures, never below its lowest height, and rises again
/// once they have landed.
class MeteorGimmickChandelir : public MeteorGimmick {
protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnLateFrame() override;

private:
    Vector3 _pos;  ///< where it hangs at rest
    float _lowest = 4.37f;
    float _riseSpeed = 3;  ///< units a second
};

}  // namespace zentrox
