/*
 * Clears a battle off the screen and plays a closing or opening scene in its place. `Ending::Play`
 * does the clearing, shows the effects and credits, then calls the `OnPlay` hook; `Prologue::Play`
 * runs the same steps and adds a timed routine that leaves for the selector scene. `EndingCamera`
 * is driven by neither: its start routine waits for the main player, notes where the battle camera
 * saw it and glides to its own pose. Its physics step stays idle until that routine has set
 * `_body`, and from then on pushes the creature.
 */
#include "battle/campaign/ending.h"

#include "battle/battle_manager.h"
#include "battle/cameras/battle_camera.h"
#include "battle/cameras/camera_manager.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/levels/level_dictionary.h"
#include "creatures/body/creature_body.h"
#include "creatures/body/gravity.h"
#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "framework/localization/localization.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/vosk_game_system.h"
#include "input/input_base.h"
#include "menus/shop/ui_souls.h"
#include "net/network_manager.h"
#include "screens/tips/ui_campaign_desc.h"

namespace zentrox {
namespace {

constexpr int kTipsAfterPrologue = 99;

}  // namespace

REGISTER_COMPONENT(Ending);
REGISTER_COMPONENT(Prologue);
REGISTER_COMPONENT(EndingCamera);

void Ending::ListFields(FieldList& fields) {
    fields.Add("_effects", _effects);
    fields.Add("_uiEnding", _uiEnding);
}

Routine Ending::OnStartRoutine() {
    if (_effects) {
        _effects->SetActive(false);
    }
    co_return;
}

// An ending without `_uiEnding` never reports that it plays, even after `Play`. `Prologue` answers
// from its own flag instead.
bool Ending::isPlaying() const { return _uiEnding && _uiEnding->isActiveAndEnabled(); }

std::string Ending::EngingButtonMsg() const { return Localization::Get(LocalizedTextKey::UI_ENDING); }

void Ending::Play() {
    if (const Ref<UISouls> souls = UISouls::InstanceIfExist()) {
        souls->object().SetActive(false);
    }
    if (const Ref<CameraManager> cameras = CameraManager::InstanceIfExist()) {
        cameras->SetAllHudVisible(false);
        cameras->SetAllCameraVisible(false);
    }
    // The caption that names the level sits on the clock's canvas, apart from the players' HUDs, and would lie over
    // the credits.
    for (const Ref<UICampaignDesc>& caption : Scenes::FindAll<UICampaignDesc>()) {
        caption->object().SetActive(false);
    }
    if (const Ref<BattleManager> battle = BattleManager::InstanceIfExist()) {
        battle->DestroyEnemies();
        battle->SetTimeScaleMode(BattleManager::eTimeScaleMode::Default);
    }
    if (_effects) {
        _effects->SetActive(true);
    }
    if (_uiEnding) {
        _uiEnding->object().SetActive(true);
    }
    // The hook is what differs between the two scenes: here it stores the "End_" mark, while
    // `Prologue` overrides it with nothing, so a played prologue does not count as a seen ending.
    OnPlay();
    for (const Ref<SceneObject>& wall : Scenes::FindAllByTag("AreaWall")) {
        wall->SetActive(false);
    }
}

void Ending::OnPlay() { PlayerPrefsWrapper::SetInt("End_", 1); }

void Prologue::ListFields(FieldList& fields) {
    Ending::ListFields(fields);
    fields.Add("_nebura", _nebura);
}

Routine Prologue::OnStartRoutine() {
    // The base routine hides the effects, so it has to run here too; otherwise they would show
    // before `Play`.
    co_await Ending::OnStartRoutine();
    if (_nebura && LevelDictionary::Stage::hasPrologue()) {
        _nebura->SetActive(false);
    }
}

std::string Prologue::EngingButtonMsg() const { return Localization::Get(LocalizedTextKey::UI_GO); }

void Prologue::Play() {
    Ending::Play();
    StartRoutine(Stop());
    _isPlaying = true;
}

Routine Prologue::Stop() {
    co_await Seconds{kPlaySeconds};
    // The level is static and outlives the scene change, so it is set before the load for the next
    // scene to find.
    CampaignManager::SetLevel(eStages::City, 0);
    const bool connected = NetworkManager::isExists() && NetworkManager::Instance()->IsConnected();
    SceneManager::LoadWithFade(VoskGameSystem::selectorSceneName,
                               connected ? SceneManager::kNoTips : kTipsAfterPrologue, SceneManager::kFadeOutSeconds,
                               SceneManager::kFadeInSeconds);
}

void EndingCamera::ListFields(FieldList& fields) {
    fields.Add("_lerpTime", _lerpTime);
    fields.Add("_camera", _camera);
    fields.Add("_nebura", _nebura);
    fields.Add("_positionMod", _positionMod);
    fields.Add("_force", _force);
}

Routine EndingCamera::OnStartRoutine() {
    if (!_nebura) {
        if (const Ref<SceneObject> far = Scenes::FindByName("Nebura")) {
            _nebura = &far->transform();
        }
    }
    // The glide below moves this same transform, so its authored pose must be kept before the
    // first step overwrites it.
    _targetPosition = transform().position();
    _targetRotation = transform().rotation();
    Ref<CreatureBody> body;
    while (!(body = BattleManager::isExists() ? BattleManager::Instance()->mainPlayer() : nullptr)) {
        co_await NextFrame{};
    }
    const Ref<InputBase> input = body->Input();
    const Ref<IBattleCamera> battleCamera = input ? input->battleCamera() : nullptr;
    const Ref<Camera> real = battleCamera ? battleCamera->realCamera() : nullptr;
    // Leaving here keeps `_body` empty, so `OnStep` does nothing and the camera stays at its
    // authored pose.
    if (!real || !_camera) {
        co_return;
    }
    const Transform& view = real->transform();
    _diff = view.PointToLocal(body->cachedPos());
    // Taking over the lens of the battle camera makes the first frame of the glide match the last
    // view of the battle.
    _camera->SetFieldOfView(real->fieldOfView());
    _camera->SetPlanes(real->nearPlane(), real->farPlane());
    const Vector3 firstPosition = view.position();
    const Quaternion firstRotation = view.rotation();
    if (const Ref<GroundGravity> gravity = body->GetComponent<GroundGravity>()) {
        gravity->SetEnabled(false);
    }
    // Set only after `_diff` is known and gravity is off, because `OnStep` starts pushing as soon
    // as it sees a body.
    _body = body;
    // With `_lerpTime` 2, half a second in gives k = 0.25. A `_lerpTime` of 0 skips the loop, and
    // the line after it puts the camera straight at its target.
    for (float t = 0; t < _lerpTime;) {
        t += Time::delta();
        const float k = Clamp01(t / _lerpTime);
        transform().SetPose(Lerp(firstPosition, _targetPosition, k), Slerp(firstRotation, _targetRotation, k));
        co_await NextFrame{};
    }
    transform().SetPose(_targetPosition, _targetRotation);
}

void EndingCamera::OnStep() {
    if (!_body || !_camera) {
        return;
    }
    _time += Time::delta();
    const Vector3 from = _camera->transform().position();
    const Vector3 toward = _nebura ? _nebura->position() - from : _camera->transform().forward();
    const Quaternion look = Quaternion::Look(toward, Vector3::up);
    // The creature keeps its starting place in the view while its distance grows ever faster: 1
    // unit further after 1 second, 8 after 4, 27 after 9.
    const Vector3 offset = look * (_diff + Vector3{0, 0, std::pow(_time, 1.5f)});
    // A kinematic body ignores forces, so the push below would have no effect on it.
    if (_body->isKinematic()) {
        _body->SetKinematic(false);
    }
    if (const Ref<RigidBody> main = _body->mainRigidbody()) {
        // The push works like a spring: it grows with the distance to the wanted point. At
        // `_force` 10, a gap of 2 units gives an acceleration of 20, whatever the creature's mass.
        main->AddForce(_force * (from + offset + _positionMod - _body->cachedPos()), Push::Acceleration);
    }
}

}  // namespace zentrox
