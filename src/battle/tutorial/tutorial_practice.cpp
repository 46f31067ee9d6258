/*
 * Sets up the practice target once, then watches each frame for a request to fill the hyper gauge.
 * Initialize places or hides the target; TutorialExec waits for the player's body and loops for as
 * long as its hyper mode exists.
 */
#include "battle/tutorial/tutorial_practice.h"

#include "battle/battle_manager.h"
#include "battle/cameras/camera_manager.h"
#include "creatures/body/creature_body.h"
#include "creatures/body/hyper_mode.h"
#include "creatures/spawning/creature_spawner_practice.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "input/control_manager.h"
#include "input/player/input_player.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {

REGISTER_COMPONENT(TutorialPractice);

void TutorialPractice::ListFields(FieldList& fields) {
    Tutorial::ListFields(fields);
    fields.Add("_root", _root);
    fields.Add("_target", _target);
}

void TutorialPractice::Initialize() {
    Tutorial::Initialize();
    // With the campaign opponent as partner, the target is switched off. The root is still moved
    // to the practice spot.
    if (CreatureSpawnerPractice::isCampaignOpponentIsPartner() && _target) {
        _target->SetActive(false);
    }
    if (const Ref<SceneObject> spot = Scenes::FindByTag("Practice"); spot && _root) {
        _root->SetPose(spot->transform().position(), spot->transform().rotation());
    }
}

Routine TutorialPractice::TutorialExec() {
    co_await AwaitMyPlayer();
    const Ref<HyperMode> hyper = _myBody->hyperMode();
    if (!hyper) {
        co_return;
    }
    while (hyper) {
        const Ref<CameraManager> cameras = CameraManager::InstanceIfExist();
        // At most one active camera means a lone player. Without a camera manager this is false,
        // and the gauge cannot be filled.
        const bool alone = cameras && cameras->cameraActiveCount() <= 1;
        const Ref<UITouchToStick> touch = UITouchToStick::ActiveFor(0);
        const bool asked =
            ControlManager::Instance()->GetButtonDown(0, eBUTTONS::Back) || (touch && touch->skillTaped());
        // All three must hold in the same frame. A tap made during hyper mode is not taken back
        // here.
        if (alone && hyper->state() == HyperMode::eSTATE::NORMAL && asked) {
            // The tap only fills the gauge: left standing, it would also take the creature into hyper mode.
            if (touch) {
                touch->SetSkillTaped(false);
            }
            hyper->SetHyperModeReady(true);
        }
        co_await NextFrame();
    }
}

}  // namespace zentrox
