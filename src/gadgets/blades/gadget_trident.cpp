#include "gadgets/blades/gadget_trident.h"

#include "creatures/arms/arm_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/render/effects/particle_emitter.h"
#include "engine/render/mesh_renderer.h"
#include "framework/physics/layer_util.h"
#include "framework/util/object_extensions.h"

namespace zentrox {
namespace {

constexpr float kFreshUse = 5;          ///< extra use, as a share of the plain rate, the moment the water comes on
constexpr float kFreshSeconds = 1;      ///< over which that extra use falls away
constexpr float kCampaignUse = 0.1f;    ///< of the plain rate, for a fork that a level hands out
constexpr float kCampaignReach = 1.5f;  ///< times the plain reach, likewise
constexpr float kFadeSeconds = 0.5f;    ///< of the water's sound, once it is off
constexpr float kLeastEnergy = 0.1f;    ///< of the length, from which the water spends

}  // namespace

REGISTER_COMPONENT(GadgetTrident);

void GadgetTrident::ListFields(FieldList& fields) {
    GadgetESword::ListFields(fields);
    fields.Add("_waterCollisions", _waterCollisions);
    fields.Add("_waterMesh", _waterMesh);
    fields.Add("_ps", _ps);
    fields.Add("_loopAudio", _loopAudio);
    fields.Add("_wRecovRatio", _wRecovRatio);
    fields.Add("_wConsumeRatio", _wConsumeRatio);
}

void GadgetTrident::OnCreate() {
    if (_loopAudio) {
        _loop = std::make_unique<AudioSourceWrapper>(_loopAudio, this);
    }
    GadgetESword::OnCreate();
    _lightSaber.SetEnegyConsumeBladeRatio(kLeastEnergy);
    if (_ps) {
        _ps->Stop();
    }
}

float GadgetTrident::Range() const {
    return GadgetESword::Range() * (HasFlag(eGadgetFlags::CampaginSpecial) ? kCampaignReach : 1);
}

Ref<Renderer> GadgetTrident::attackRenderer() const {
    if (_waterMesh && _waterMesh->object().activeInHierarchy()) {
        return _waterMesh;
    }
    return GadgetESword::attackRenderer();
}

float GadgetTrident::consumeRatio() const {
    if (HasFlag(eGadgetFlags::CampaginSpecial) || !bladeOn()) {
        return 1;
    }
    return 1 + kFreshUse * std::max(1 - _bladeTime / kFreshSeconds, 0.0f);
}

bool GadgetTrident::isTwinHeld() const {
    const Ref<ArmController> arms = armController();
    return arms && isEquiped() && arms->GetGadgetType(1 - Right()) == eGadgetType::Trident;
}

/// The module's own step is the energy blade's, with this kind's rates; the energy blade's step is not run.
void GadgetTrident::OnStep() {
    _bladeTime = bladeOn() ? _bladeTime + Time::kStepSeconds : 0;
    if (bladeOn() != _shownBlade) {
        OnBladeChange(bladeOn());
    }

    float use = consumeRatio() * (HasFlag(eGadgetFlags::CampaginSpecial) ? kCampaignUse : 1);
    float recovery = 1;
    if (isTwinHeld()) {
        use *= _wConsumeRatio;
        recovery = _wRecovRatio;
    }
    _lightSaber.Step(state(), use, recovery);
    BaseUpdate();
}

/// Each copy runs this when it sees the water come on or go off, whether it switched it or heard of it.
void GadgetTrident::OnBladeChange(bool on) {
    _shownBlade = on;
    if (on) {
        if (_ps) {
            _ps->Play();
        }
        if (_loop) {
            _loop->Play();
        }
        return;
    }
    if (_ps) {
        _ps->Stop();
    }
    if (_loop) {
        _loop->Fadeout(kFadeSeconds);
    }
}

void GadgetTrident::OnTeamChange(eTEAM_ID team) {
    GadgetESword::OnTeamChange(team);
    for (const Ref<SceneObject>& water : _waterCollisions) {
        water->SetActive(team != eTEAM_ID::UNDEF);
        if (team != eTEAM_ID::UNDEF) {
            SetLayerRecursively(*water, team == eTEAM_ID::P0 ? Layer::kP0Explosion : Layer::kP1Explosion);
        }
    }
}

}  // namespace zentrox
