/*
 * Drives two stage reactions from one shared list of meteor shells. Each late frame a stage asks
 * liveMeteors for the shells that still exist. The beach needs to know only whether there are any,
 * and Play turns a change in that answer into effects, music and a routine that blends day into
 * night. The chandelier takes its height from the shells' ground points.
 */
#include "gadgets/entrances/meteor_gimmick.h"

#include <algorithm>

#include "battle/effects/particle_controller.h"
#include "battle/quality/lighting_settings.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/post_volume.h"
#include "framework/sound/bgm_manager.h"
#include "gadgets/entrances/meteor.h"

namespace zentrox {
namespace {

constexpr float kNightMusicFade = 0.5f;    ///< seconds
constexpr float kNightChangeSpeed = 0.5f;  ///< of the blend, each second
const Vector3 kSunset{-30, 180, 0};

}  // namespace

REGISTER_COMPONENT(MeteorGimmickBeach);
REGISTER_COMPONENT(MeteorGimmickChandelir);

void MeteorGimmick::AddMeteor(Ref<GimmickMeteor> meteor) {
    if (std::ranges::find(meteors, meteor) == meteors.end()) {
        meteors.push_back(meteor);
    }
}

void MeteorGimmick::RemoveMeteor(Ref<GimmickMeteor> meteor) { std::erase(meteors, meteor); }

std::vector<Ref<GimmickMeteor>> MeteorGimmick::liveMeteors() {
    // A shell that is gone without a RemoveMeteor call leaves an empty reference, which must be
    // dropped first, or the beach would go on playing for it. The caller gets a copy, so changes
    // to the list cannot disturb a loop over the result.
    std::erase_if(meteors, [](const Ref<GimmickMeteor>& meteor) { return !meteor; });
    return meteors;
}

// ---- the beach ----

void MeteorGimmickBeach::ListFields(FieldList& fields) {
    fields.Add("_effects", _effects);
    fields.Add("_nightLighting", _nightLighting);
    fields.Add("_mainLight", _mainLight);
    fields.Add("_skySun", _skySun);
    fields.Add("_nightBgm", _nightBgm);
    fields.Add("_postProcessDay", _postProcessDay);
    fields.Add("_postProcessNihgt", _postProcessNihgt);
}

void MeteorGimmickBeach::OnLateFrame() { Play(!liveMeteors().empty()); }

void MeteorGimmickBeach::Play(bool on) {
    // This is called each late frame, so it acts only when the answer changes; otherwise the
    // effects would restart every frame.
    if (on == _playing) {
        return;
    }
    _playing = on;
    // LightingChange sets _night and nothing clears it, so shells that come after a lull restart
    // the effects but not the blend.
    if (on && !_night) {
        if (_nightLighting) {
            StartRoutine(LightingChange(_nightLighting));
        }
        if (_nightBgm && BgmManager::Instance()) {
            BgmManager::Instance()->Play(_nightBgm, 0, kNightMusicFade);
        }
    }
    for (const Ref<ParticleController>& effect : _effects) {
        if (!effect) {
            continue;
        }
        if (on) {
            effect->object().SetActive(true);
            effect->Play();
        } else {
            effect->Stop();
        }
    }
}

Routine MeteorGimmickBeach::LightingChange(AssetRef<LightingSettings> target) {
    _night = true;
    Atmosphere& air = Environment::current();
    // This is a copy, because air is a reference that the loop overwrites. Blending from the live
    // values would start each frame from the last frame's result instead of from the day.
    const Atmosphere day = air;
    const Color dayLight = _mainLight ? _mainLight->color() : Color::white;
    const float dayIntensity = _mainLight ? _mainLight->intensity() : 1;
    const Quaternion daySun = _skySun ? _skySun->rotation() : Quaternion::identity;
    const Quaternion sunset = Quaternion::Euler(kSunset);
    if (_postProcessNihgt) {
        _postProcessNihgt->object().SetActive(true);
    }
    for (float ratio = 0; ratio < 1;) {
        co_await NextFrame();
        // At 0.5 a second the blend takes 2 seconds. The clamp makes the last pass use exactly 1,
        // so the target is reached in full.
        ratio = Clamp01(ratio + Time::delta() * kNightChangeSpeed);
        air.ambientEquator = Lerp(day.ambientEquator, target->ambientEquatorColor, ratio);
        air.ambientGround = Lerp(day.ambientGround, target->ambientGroundColor, ratio);
        air.ambientSky = Lerp(day.ambientSky, target->ambientSkyColor, ratio);
        if (_mainLight) {
            _mainLight->SetColor(Lerp(dayLight, target->mainLightColor, ratio));
            _mainLight->SetIntensity(Lerp(dayIntensity, target->mainLightIntensity, ratio));
        }
        if (_skySun) {
            _skySun->SetRotation(Slerp(daySun, sunset, ratio));
        }
        if (_postProcessDay) {
            _postProcessDay->SetWeight(1 - ratio);
        }
        if (_postProcessNihgt) {
            _postProcessNihgt->SetWeight(ratio);
        }
    }
    if (_postProcessDay) {
        _postProcessDay->object().SetActive(false);
    }
    if (target->skyMaterial()) {
        air.sky = target->skyMaterial();
    }
}

// ---- the hall's chandelier ----

void MeteorGimmickChandelir::ListFields(FieldList& fields) {
    fields.Add("_lowest", _lowest);
    fields.Add("_riseSpeed", _riseSpeed);
}

void MeteorGimmickChandelir::OnStart() { _pos = transform().position(); }

void MeteorGimmickChandelir::OnLateFrame() {
    std::optional<float> ground;
    for (const Ref<GimmickMeteor>& meteor : liveMeteors()) {
        // A shell that has let its creature go, or whose creature is gone, no longer pulls.
        if (const std::optional<Vector3> point = meteor->groundPoint()) {
            ground = std::min(ground.value_or(point->y), point->y);
        }
    }
    Vector3 position = transform().position();
    if (ground) {
        // The lowest point wins: shells at 9 and 6 put it at 6, and one at 2 puts it at 4.37, the
        // default _lowest.
        position = {_pos.x, std::max(*ground, _lowest), _pos.z};
    } else if (position.y < _pos.y) {
        position.y += _riseSpeed * Time::delta();
    }
    transform().SetPosition(position);
}

}  // namespace zentrox
