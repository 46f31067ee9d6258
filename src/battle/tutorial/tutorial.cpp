/*
 * Carries a lesson from loading to whatever follows it. The start routine loads the stage, waits
 * for the battle and starts the lesson's steps, which prepare first (find the player's body, hold
 * it, load the picture) and then use the helpers for texts, lit buttons and waits. Meanwhile each
 * physics step renews the hold, and input hooks count down the wait counters. The forbidden ways
 * of walking and the decide flag are static and outlive the object, so disabling a lesson resets
 * them. The finish records the clear and picks the next level.
 */
#include "battle/tutorial/tutorial.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_manager.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/levels/level_dictionary.h"
#include "creatures/body/creature_body.h"
#include "creatures/spawning/creature_spawner_tutorial.h"
#include "creatures/tuning/battle_param.h"
#include "engine/animation/animator.h"
#include "engine/assets/bundles.h"
#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "framework/assets/asset_bundle_unloader.h"
#include "framework/localization/localization.h"
#include "framework/scenes/scene_manager.h"
#include "framework/scenes/tips_page.h"
#include "framework/settings/vosk_game_system.h"
#include "framework/sound/sound_manager.h"
#include "input/control_manager.h"
#include "input/pictures/pad_gui.h"
#include "input/player/input_player.h"
#include "input/settings/ui_control_remapping.h"
#include "screens/battle/hud/ui_damage_others.h"
#include "screens/battle/ui_ready.h"
#include "touch/glyphs/button_strings.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {

REGISTER_COMPONENT(Tutorial);

namespace {

constexpr std::string_view kPadBundle = "gamepad_standard";
constexpr float kFrozenDrag = 10;
// Acceleration for each unit of error: a body at rest 0.5 from its held x is pulled at 50, one 10
// degrees off is turned at 200.
constexpr float kPullPosition = 100;
constexpr float kPullRotation = 20;
/// The tips pages of the loads that go on from a lesson.
constexpr int kLessonTips = 99;
constexpr int kBeachTips = 12;
constexpr int kLastRowLesson = 4;

// Brings an angle into -180 to 180, so that a pull takes the short way round: 350 becomes -10.
// `fmod` keeps the sign, hence the branch for negatives: -270 becomes 90.
float NormalizedAngle(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) {
        degrees -= 360;
    } else if (degrees < -180) {
        degrees += 360;
    }
    return degrees;
}

void ToSelector() {
    SceneManager::LoadWithFade(VoskGameSystem::selectorSceneName, kLessonTips, 0.6f, 0.5f, LoadMode::Single);
}

}  // namespace

void Tutorial::FreezeModule::Freeze(Ref<RigidBody> target, bool on) {
    _target = target;
    // Without a body the mode must fall to `None`, or `isFreezeAny` would go on reporting a hold.
    if (!_target) {
        freeze = FreezeMode::None;
        return;
    }
    _target->SetDrag(on ? kFrozenDrag : BattleParam::bodyDrag);
    _freezePosition = _target->position();
    _freezeRotation = _target->rotation();
    // `All` is 15 and leaves out `Vertical` (16), so the height stays free until that mode is
    // added.
    freeze = on ? FreezeMode::All : FreezeMode::None;
}

void Tutorial::FreezeModule::Update() {
    if (!_target) {
        return;
    }
    const bool posX = HasFlag(freeze, FreezeMode::PosX);
    const bool posZ = HasFlag(freeze, FreezeMode::PosZ);
    if (posX || posZ) {
        const Vector3 p = _target->position();
        const Vector3 v = _target->velocity();
        Vector3 pull;
        // The velocity is taken off as damping: a body 0.5 short of its place and already moving
        // there at 0.5 gets no pull.
        pull.x = posX ? (_freezePosition.x - p.x - v.x) * kPullPosition : 0;
        pull.z = posZ ? (_freezePosition.z - p.z - v.z) * kPullPosition : 0;
        if (HasFlag(freeze, FreezeMode::Vertical)) {
            // With the held height at 1, a resting body at 3 gives -2 and is pushed down at 200. A
            // body at 0 is clamped to 0, so it is never lifted; only a rise of its own is
            // countered.
            const float below = std::min(_freezePosition.y - p.y, 0.0f);
            const float down = (below - v.y) * kPullPosition;
            pull.y = down <= 0 ? down : 0;
        }
        _target->AddForce(pull, Push::Acceleration);
    }

    const Quaternion current = _target->rotation();
    // The turn that leads from the present rotation to the held one, so it shrinks to zero as the
    // body comes back.
    const Vector3 euler = (_freezeRotation * current.inverse()).eulerAngles();
    const Vector3 offset{NormalizedAngle(euler.x), NormalizedAngle(euler.y), NormalizedAngle(euler.z)};
    // Damped by the angular velocity as the position is by the velocity; the inverse rotation then
    // takes it into the body's own axes, which the local torque needs.
    const Vector3 torque = current.inverse() * ((offset - _target->angularVelocity()) * kPullRotation);
    // `RotAll` needs both of its bits. With one bit alone only a pitch torque of one sign passes,
    // so the body may still tilt freely the other way.
    if ((freeze & FreezeMode::RotAll) == FreezeMode::RotAll) {
        _target->AddLocalTorque(torque, Push::Acceleration);
    } else if ((HasFlag(freeze, FreezeMode::RotBackward) && torque.x > 0) ||
               (HasFlag(freeze, FreezeMode::RotForward) && torque.x < 0)) {
        _target->AddLocalTorque({torque.x, 0, 0}, Push::Acceleration);
    }
}

bool Tutorial::tutorialExec() {
    const Ref<Tutorial> tutorial = InstanceIfExist();
    return tutorial && tutorial->_tutorialSet && tutorial->isTutorialExec();
}

bool Tutorial::IsScissorTut() {
    const Ref<Tutorial> tutorial = InstanceIfExist();
    return tutorial && tutorial->scissorTut();
}

bool Tutorial::IsPunchingTut() {
    const Ref<Tutorial> tutorial = InstanceIfExist();
    return tutorial && tutorial->punchingTut();
}

bool Tutorial::IsProhibitedEquip() {
    const Ref<Tutorial> tutorial = InstanceIfExist();
    return tutorial && tutorial->isProhibitedEquip();
}

// All asked bits must be set: with only DASH forbidden, AUTO | DASH answers false, since 2 is not
// 3. Asking for NONE answers true.
bool Tutorial::HasProhibitWalk(ePROHIBIT_WALK ways) { return (_prohibitWalking & ways) == ways; }

void Tutorial::WalkInput(Vector3 input) {
    // Calls without input do not count, so a `walkWait` of 30 runs out after 30 calls with input,
    // in a row or not.
    if (walkWait > 0 && input != Vector3{}) {
        --walkWait;
    }
}

void Tutorial::WalkInputAuto() {
    _arrowVisible = false;
    if (walkAutoWait > 0) {
        --walkAutoWait;
    }
}

// Shares its counter with `ScissorInput`, so one call of each takes two off the same wait.
void Tutorial::ScissorSuccess() {
    if (scissorWait > 0) {
        --scissorWait;
    }
}

void Tutorial::RotInputAuto() {
    if (rotAutoWait > 0) {
        --rotAutoWait;
    }
}

void Tutorial::ScissorInput() {
    if (scissorWait > 0) {
        --scissorWait;
    }
}

void Tutorial::ListFields(FieldList& fields) {
    fields.Add("_decideIcon", _decideIcon);
    fields.Add("_3dtext", _3dtext);
    fields.Add("_spawner", _spawner);
    fields.Add("_skipMsg", _skipMsg);
    fields.Add("_textBg", _textBg);
    fields.Add("_checkSign", _checkSign);
    fields.Add("_damageUIHighRights", _damageUIHighRights);
    fields.Add("_padParent", _padParent);
}

void Tutorial::Initialize() {
    for (const Ref<Camera>& camera : GetComponentsInChildren<Camera>(true)) {
        camera->object().SetActive(false);
    }
    _canvas = GetComponentInChildren<Canvas>(true);
}

Routine Tutorial::OnStartRoutine() {
    co_await LoadStage();
    // Set only once the stage is loaded and the battle exists, so `tutorialExec` answers false
    // during the load.
    _tutorialSet = true;
    _tutorial = StartRoutine(TutorialExec());
}

void Tutorial::OnStep() { freezeMine.Update(); }

void Tutorial::OnFrame() {
    if (_canvas) {
        const Ref<BattleManager> battle = BattleManager::InstanceIfExist();
        _canvas->SetEnabled(battle && battle->timeScaleMode() == BattleManager::eTimeScaleMode::Battle);
    }
}

// The level's name under the clock and the creatures' markers move out of the way of the text, wherever it stands.
void Tutorial::OnEnable() {
    if (_textBg) {
        UIDamageOthers::KeepClearOf(_textBg->GetComponent<UiRect>(), true);
    }
}

void Tutorial::OnDisable() {
    // These flags are static: left set, they would keep walking forbidden and a decide wait open
    // after the lesson is gone.
    _decideWait = false;
    _prohibitWalking = ePROHIBIT_WALK::NONE;
    if (_textBg) {
        UIDamageOthers::KeepClearOf(_textBg->GetComponent<UiRect>(), false);
    }
}

Routine Tutorial::LoadStage() {
    co_await Until(&SceneManager::isExists);
    // Must be paired with the removal below, which an empty level name also reaches, as it skips
    // only the load.
    SceneManager::AddFadeWait(this);
    if (const std::string stage = levelName(); !stage.empty()) {
        co_await SceneManager::LoadExec(stage, LoadMode::Additive, false);
    }
    SceneManager::RemoveFadeWait(this);
    co_await Until([] { return BattleManager::isExists(); });
}

// Polls once a frame, since the player may appear later than the battle. Once `_my` is set,
// another call returns at once.
Routine Tutorial::AwaitMyPlayer() {
    while (!_my) {
        const Ref<BattleManager> battle = BattleManager::InstanceIfExist();
        const Ref<CreatureBody> player = battle ? battle->mainPlayer() : nullptr;
        if (!player) {
            co_await NextFrame();
            continue;
        }
        _my = player->mainRigidbody();
        _myBody = player;
        inputPlayer = player->GetComponent<InputPlayer>();
    }
}

Routine Tutorial::TutPrepare() {
    co_await Until([] { return BattleManager::isExists(); });
    if (!_spawner) {
        _spawner = Scenes::Find<CreatureSpawnerTutorialWithTeacher>();
    }
    // Forbidden before the player is looked up, so that the creature cannot walk off in the frames
    // before the hold begins.
    _prohibitWalking = ePROHIBIT_WALK::ALL;
    co_await AwaitMyPlayer();
    _myBody->onKnockOut.Subscribe(this, &Tutorial::OnKnockOut);
    FreezeMyPosition(true);
    // The hold is already on here, so the body keeps its place through the scene change and the
    // ready sign.
    co_await While(&SceneManager::IsSceneChanging);
    co_await While([] { return UIReady::isExistsAndActive() && UIReady::Instance()->isShown(); });
    co_await LoadPadGui();
    HidePadGui();
    if (Localization::currentLanguage() == eLanguage::Korean && _3dtext) {
        // Lessons in Korean are read in the plain face.
        _3dtext->SetFont(Font::Body);
    }
}

void Tutorial::OnKnockOut() {
    SetText(Localization::Get("TUT_RESSURECTION"), 0);
    // Started as a routine of its own, so the lesson's steps run on while the text stands.
    StartRoutine(FadeWait());
}

// A lesson that does not override this loads its stage and does no more: no hold, no finish.
Routine Tutorial::TutorialExec() { co_return; }

void Tutorial::SetText(const std::string& text, int position) {
    skipWaitTime = 0;
    if (_skipMsg) {
        _skipMsg->SetActive(false);
    }
    if (_textBg) {
        // Switched off first even when already shown, so that each text brings the box up anew
        // before a clip places it.
        _textBg->object().SetActive(false);
        _textBg->object().SetActive(!text.empty());
        // A position above 0 wins over the touch place: 1 plays "upper" with any controls, 0 plays
        // "touch" with the touch controls and no clip without them.
        if (position > 0 && !text.empty()) {
            _textBg->Play("upper");
        } else if (!text.empty() && UITouchToStick::isActive()) {
            // Its own place would cover the walk row.
            _textBg->Play("touch");
        }
    }
    if (_3dtext) {
        _3dtext->SetText(text);
    }
}

void Tutorial::Check() {
    if (_checkSign) {
        SoundManager::PlaySystemSound(SoundManager::eSystemSound::Ok, 1);
        _checkSign->SetActive(true);
    }
}

void Tutorial::ClearCheck() {
    if (_checkSign) {
        _checkSign->SetActive(false);
    }
}

// The glyph form draws a key as the HUD does, as a picture where the key has one.
std::string Tutorial::GetButtonString(eBUTTONS button) { return ButtonStrings::GetButtonGlyph(button); }

bool Tutorial::easyCtrl() { return ControlManager::IsEasyControl(0); }

void Tutorial::SetButtonBlight(eBUTTONS button, BLINK_PETTERN pattern) {
    if (_padGui) {
        _padGui->SetBlight(UIControlRemapping::RemapButton(button, 0), {}, pattern);
    }
}

void Tutorial::SetButtonBlight(std::span<const eBUTTONS> buttons, BLINK_PETTERN pattern) {
    if (!_padGui) {
        return;
    }
    std::vector<eBUTTONS> remapped;
    remapped.reserve(buttons.size());
    for (const eBUTTONS button : buttons) {
        remapped.push_back(UIControlRemapping::RemapButton(button, 0));
    }
    _padGui->SetBlight(remapped, {}, pattern);
    if (!remapped.empty()) {
        SetPadVisible(true);
    }
}

void Tutorial::ClearButtonBlight() { SetButtonBlight(std::span<const eBUTTONS>{}, BLINK_PETTERN::CONTINUOUS); }

void Tutorial::HidePadGui() { SetPadVisible(false); }

void Tutorial::SetPadVisible(bool visible) {
    if (_padGui && _padGui->gameObject()) {
        _padGui->gameObject()->SetActive(visible);
    }
}

void Tutorial::FreezeMyPosition(bool on) { freezeMine.Freeze(_my, on); }

bool Tutorial::skipInput() {
    if (ControlManager::Instance()->GetGuiInputDown(eGUI_INPUT::BACK, 0)) {
        skipWaitTime = 0;
        if (_skipMsg) {
            _skipMsg->SetActive(false);
        }
        return true;
    }
    // Adds up calls, not real time: frames without a call do not count, and two calls in one frame
    // would count it twice.
    skipWaitTime += Time::delta();
    if (skipWaitTime > SKIP_SHOW_TIME && _skipMsg) {
        _skipMsg->SetActive(true);
    }
    return false;
}

Routine Tutorial::ReadWait() {
    auto showDecide = [this](bool shown) {
        _decideWait = shown;
        if (_decideIcon) {
            _decideIcon->object().SetActive(shown);
        }
    };
    if (skipInput()) {
        co_return;
    }
    // Takes off the frame that is spent just below, before the loop starts counting.
    float remaining = MESSAGE_WAIT_TIME - Time::delta();
    co_await NextFrame();
    while (true) {
        // Decide counts only below 2.5 of the 3 seconds, so the press that ended the step before
        // cannot also close this text unread.
        if (remaining < MESSAGE_WAIT_TIME - 0.5f) {
            showDecide(true);
            if (ControlManager::Instance()->GetGuiInputDown(eGUI_INPUT::DECIDE, 0)) {
                break;
            }
        }
        // Leaves by `break`, not by returning, because the sign and `_decideWait` must be cleared
        // after the loop.
        if (skipInput() || remaining <= 0) {
            break;
        }
        remaining -= Time::delta();
        co_await NextFrame();
    }
    showDecide(false);
}

Routine Tutorial::DecideWait(float seconds, Decide decide) {
    co_await Seconds(seconds);
    _decideWait = true;
    if (_decideIcon) {
        _decideIcon->object().SetActive(true);
    }
    // There is no time limit and no skip here. `decide` is tested before it is called, as calling
    // an empty `std::function` throws.
    while (!ControlManager::Instance()->GetGuiInputDown(eGUI_INPUT::DECIDE, 0) && !(decide && decide())) {
        co_await NextFrame();
    }
    _decideWait = false;
    if (_decideIcon) {
        _decideIcon->object().SetActive(false);
    }
}

Routine Tutorial::WaitForSec() { co_await Seconds(1); }

Routine Tutorial::FadeWait() {
    co_await Seconds(MESSAGE_WAIT_TIME);
    SetText({});
}

Routine Tutorial::LoadPadGui() {
    const bool touch = UITouchToStick::isActive();
    const std::string_view asset = touch ? "gamepadTouchScreenEasy" : "gamepadGUI";
    const Ref<SceneObject> original = co_await Bundles::LoadTemplateAsync(kPadBundle, asset);
    // `_padGui` then stays null, and the lesson runs on without a picture, as the light and
    // visibility helpers test for it.
    if (!original) {
        co_return;
    }
    original->transform().SetLocalPosition({});
    Ref<Transform> parent = _padParent;
    // The touch picture hangs two levels above the pad's place, as the first child there. That
    // ancestor may be null, so the sibling index is set only when there is a parent.
    if (touch && _padParent && _padParent->parent()) {
        parent = _padParent->parent()->parent();
    }
    const Ref<SceneObject> picture = Instantiate(original, parent);
    if (touch && parent) {
        picture->transform().SetSiblingIndex(0);
    }
    picture->AddComponent<AssetBundleUnloader>()->SetAssetBundleName(std::string(kPadBundle));
    _padGui = picture->GetComponent<IPadGUI>();
}

void Tutorial::OnFinish() {
    // Read before the campaign's index moves on below; the choice of the next load rests on the
    // level just finished.
    const int level = CampaignManager::levelIndex();
    bool firstClear = false;
    const LevelDictionary* catalogue = LevelDictionary::Instance();
    // Off the ring nothing is recorded and `firstClear` stays false, yet the choice of the next
    // load still runs.
    if (CampaignManager::stageIndex() == eStages::Ring) {
        bool onlineWait = false;
        firstClear = CampaignManager::SetCleared(onlineWait, {});
        // The change that follows shows it over its page of advice, so that the player knows the lesson is over.
        TipsPage::AnnounceDone(Format(Localization::Get("LESSON_DONE"), level + 1));
        if (catalogue && catalogue->IsAvailable(eStages::Ring, level + 1)) {
            CampaignManager::SetLevelIndex(level + 1);
        } else {
            CampaignManager::SetLevel(eStages::City, 0);
        }
    }
    if (!catalogue) {
        ToSelector();
        return;
    }
    if (level < kLastRowLesson) {
        // After lesson 2, an uncleared lesson 3 is loaded, but a cleared one means the player is
        // replaying, and the selector opens.
        if (catalogue->GetCleared(eStages::Ring, level + 1) != eClearState::None) {
            ToSelector();
        } else {
            catalogue->LoadLevel(eStages::Ring, level + 1, kLessonTips);
        }
        return;
    }
    // Index 4 leads to the beach only when cleared for the first time with the beach's first level
    // still uncleared. A replay, or a lesson from 5 up, ends in the selector.
    if (level == kLastRowLesson && firstClear && catalogue->GetCleared(eStages::Beach, 0) == eClearState::None) {
        catalogue->LoadLevel(eStages::Beach, 0, kBeachTips);
    } else {
        ToSelector();
    }
}

}  // namespace zentrox
