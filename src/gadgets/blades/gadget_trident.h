#pragma once

#include <memory>

#include "framework/sound/audio_source_wrapper.h"
#include "gadgets/energy/gadget_esword.h"

namespace zentrox {

class AudioSource;
class MeshRenderer;
class ParticleEmitter;

/// A three-pronged fork that a tap of the trigger lengthens with a blade of water. The water spends the charge six
/// times as fast as it comes on, falling to the plain rate over a second, and a second fork in the other claw changes
/// both rates. The water strikes only the other side's shells.
class GadgetTrident : public GadgetESword {
public:
    float Range() const override;
    Ref<Renderer> attackRenderer() const override;
    /// Seconds since the water came on; 0 while it is off.
    float bladeTime() const { return _bladeTime; }
    float consumeRatio() const override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStep() override;
    void OnTeamChange(eTEAM_ID team) override;
    bool defaultBlade() const override { return false; }

private:
    void OnBladeChange(bool on);
    bool isTwinHeld() const;

    std::vector<Ref<SceneObject>> _waterCollisions;  ///< live only while it has a team
    Ref<MeshRenderer> _waterMesh;                    ///< may be absent
    Ref<ParticleEmitter> _ps;                        ///< may be absent
    Ref<AudioSource> _loopAudio;                     ///< may be absent
    std::unique_ptr<AudioSourceWrapper> _loop;
    float _bladeTime = 0;
    float _wRecovRatio = 1;    ///< of the charge's recovery, while the other claw holds a fork too
    float _wConsumeRatio = 1;  ///< of its use, likewise
    bool _shownBlade = false;  ///< as the effects last showed it, on every copy
};

}  // namespace zentrox
