/*
 * Gives a spectator a HUD: the opening announcement, markers over both teams, the result, and a
 * button that steps through the views. cameraIndex ties the views together: 0 is the spectator's
 * own camera and n is the battle camera at n - 1 in BattleCameras. NextView changes it, and
 * ShownCamera reads it each frame to aim the markers. The battle's events bring in the results,
 * and AddVictory finds the winners through the bodies that Mark has given to the markers.
 */
#include "screens/battle/ui_watching_hud.h"

#include "battle/battle_initializer.h"
#include "battle/battle_manager.h"
#include "battle/cameras/battle_camera.h"
#include "battle/cameras/camera_manager.h"
#include "creatures/body/creature_body.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/render/camera.h"
#include "engine/scene/actions.h"
#include "engine/ui/text.h"
#include "framework/localization/localization.h"
#include "framework/match/match_infos.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/configure.h"
#include "framework/sound/sound_manager.h"
#include "input/control_manager.h"
#include "online/network_manager_vosk.h"
#include "screens/battle/announcement.h"
#include "screens/battle/hud/ui_damage_others.h"
#include "screens/battle/hud/ui_victory_counter.h"
#include "screens/battle/ui_ready.h"
#include "screens/battle/ui_time_count.h"
#include "touch/glyphs/button_strings.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {
namespace {

using eSystemSound = SoundManager::eSystemSound;
using Key = LocalizedTextKey;

/// Seconds of real time from the announcement to its voice, as for the players.
constexpr float kVoiceDelaySeconds = 0.5f;

constexpr int kFirstPlayer = 0;

/// The battle cameras, in the order of their slots.
std::vector<Ref<IBattleCamera>> BattleCameras() {
    std::vector<Ref<IBattleCamera>> cameras;
    if (const Ref<CameraManager> manager = CameraManager::InstanceIfExist()) {
        // Slots can be empty, so the loop counts the cameras found and not the slots passed: with
        // two cameras in slots 0 and 2, it looks at 0, 1 and 2. It ends only if camerasCount
        // equals the number of filled slots.
        for (int slot = 0, found = 0; found < manager->camerasCount(); ++slot) {
            if (const Ref<IBattleCamera> camera = manager->GetCamera(slot)) {
                cameras.push_back(camera);
                ++found;
            }
        }
    }
    return cameras;
}

/// Only an online spectator looks through the players' cameras.
bool IsSwitchingViews() { return NetworkManager::isOnline() && NetworkManager::Instance()->IsWatchingCamera(); }

}  // namespace

REGISTER_COMPONENT(UIWatchingHud);

void UIWatchingHud::ListFields(FieldList& fields) {
    fields.Add("_uiDamageOthers", _uiDamageOthers);
    fields.Add("_winnerNames", _winnerNames);
    fields.Add("_winLose", _winLose);
    fields.Add("_winLoseText", _winLoseText);
    fields.Add("_ready", _ready);
    fields.Add("_readyText", _readyText);
    fields.Add("_hint", _hint);
    fields.Add("_tapHint", _tapHint);
    fields.Add("_camera", _camera);
}

void UIWatchingHud::ListActions(ActionList& actions) { actions.Add("NextView", this, &UIWatchingHud::NextView); }

void UIWatchingHud::OnStart() {
    // Both sets of markers are built from the same model; Mark tells them apart later through
    // SetAlly.
    enemiesDamage = ObjectArray(_uiDamageOthers);
    alliesDamage = ObjectArray(_uiDamageOthers);
    _winnerNames->object().SetActive(false);
    _winLose->object().SetActive(false);
    _hint->object().SetActive(false);
    _tapHint->SetActive(false);

    // The battle manager has to exist before this component starts, as its events are subscribed
    // to here without a check.
    const Ref<BattleManager> battle = BattleManager::Instance();
    battle->onDecision.Subscribe(this, &UIWatchingHud::OnDicision);
    battle->onTimeup.Subscribe(this, &UIWatchingHud::OnTimeup);
    if (UITimeCount::isExists()) {
        UITimeCount::Instance()->SetVisible(battle->isTimeCountVisible());
    }
    PlayReady();
}

void UIWatchingHud::OnDestroy() {
    cameraIndex = 0;
    SingletonBehaviour::OnDestroy();
}

void UIWatchingHud::PlayReady() {
    // Stops an announcement still in progress, along with its delayed voice, so that two never run
    // at once.
    StopAllRoutines();
    StartRoutine(StartSequence());
}

Routine UIWatchingHud::DerayPlay(float sec, std::function<void()> act) {
    co_await RealSeconds(sec);
    act();
}

Routine UIWatchingHud::StartSequence() {
    _ready->object().SetActive(true);
    _ready->Play("ready", 0);
    // Holds the animation at its start until the fade is over and the announcement can be made.
    _ready->SetSpeed(0);
    co_await While(&SceneManager::isWaitingFade);
    co_await Until(&SoundManager::isExists);

    const bool rounds = MatchInfos::matchCount() > 1;
    Announce(rounds);
    co_await Announcement::HoldTheFight(_ready);
    // Practice has no peers to wait for, so the fight is called straight after the hold.
    if (BattleInitializer::battleMode != BattleInitializer::BattleMode::PRACTICE) {
        co_await WaitForPlayers();
    }
    co_await Announcement::CallTheFight(_ready, _readyText, rounds);
    _readyText->SetEnabled(false);
    _ready->object().SetActive(false);
}

void UIWatchingHud::Announce(bool rounds) {
    _readyText->SetEnabled(true);
    if (rounds) {
        const int played = MatchInfos::allWinCount();
        _readyText->SetText(Format(Localization::Get(Key::UI_ROUND), played + 1));
        // The text counts from 1 and the voice from 0: before the first round, the text says round
        // 1 and PlayRound gets 0.
        StartRoutine(DerayPlay(kVoiceDelaySeconds, [played] { SoundManager::Instance()->PlayRound(played); }));
    } else {
        _readyText->SetText(Localization::Get(Key::UI_READY));
        StartRoutine(DerayPlay(kVoiceDelaySeconds, [] { SoundManager::PlaySystemSound(eSystemSound::Ready); }));
    }
}

/// The players say that they are ready, and a spectator says nothing. The battle's own ready sign waits for the same
/// word, and clears it once it has called the fight, which may be before this hold ends.
Routine UIWatchingHud::WaitForPlayers() {
    const Ref<NetworkManagerVosk> session = NetworkManagerVosk::InstanceVosk();
    if (!session || !session->IsConnected()) {
        co_return;
    }
    // Besides the ready word, a battle sign that is missing or already closed also ends the wait.
    // Without that, the wait could go on for good once the sign had cleared the word.
    co_await Until(
        [session] { return session->isBattleReady() || !UIReady::isExists() || !UIReady::Instance()->isShown(); });
    session->ClearBattleReady();
}

void UIWatchingHud::OnStep() {
    // Input is read either here or in OnFrame, according to updateOnFixedUpdate, so that one press
    // is not handled by both and does not skip a view.
    if (ControlManager::isExists() && ControlManager::updateOnFixedUpdate()) {
        UpdateInput();
    }
}

void UIWatchingHud::OnFrame() {
    if (ControlManager::isExists() && !ControlManager::updateOnFixedUpdate()) {
        UpdateInput();
    }
    if (IsSwitchingViews()) {
        // Repeated each frame, so a HUD that is made or shown later is hidden as well.
        HidePlayersHuds();
    }
    if (BattleManager::isExists()) {
        MarkTeams();
    }
    ShowHint();
}

// Every player's view has a HUD of its own, which speaks to that player: its gauges, its prompts, and "You win" on
// its screen. Looking through that view, a spectator sees the fight with its own HUD alone.
void UIWatchingHud::HidePlayersHuds() const {
    if (CameraManager::isExists()) {
        CameraManager::Instance()->SetAllHudVisible(false);
    }
}

// A finger has no button to press, so there the hint is itself what steps on.
void UIWatchingHud::ShowHint() const {
    const bool isShown = IsSwitchingViews() && !BattleCameras().empty() && !Configure::hideHud();
    const bool isTapped = UITouchToStick::isActive();
    _tapHint->SetActive(isShown && isTapped);
    _hint->object().SetActive(isShown && !isTapped);
    if (isShown && !isTapped) {
        // The text is built each frame, so it follows a change of the button's glyph, but it is
        // set only when it differs.
        if (std::string text = ButtonStrings::GetButtonGlyphsRemaped(Localization::Get("HUD_WATCH_VIEWS"));
            text != _hint->text()) {
            _hint->SetText(std::move(text));
        }
    }
}

// A spectator has no side, so P0 stands in as the allies and its opponents as the enemies. Without
// a camera to show, the member lists are passed as null, which hides all the markers.
void UIWatchingHud::MarkTeams() {
    const BattleManager& battle = *BattleManager::Instance();
    const Ref<Camera> camera = ShownCamera();
    Mark(enemiesDamage, camera ? battle.GetEnemyMembers(eTEAM_ID::P0) : nullptr, camera, false);
    Mark(alliesDamage, camera ? battle.GetMembers(eTEAM_ID::P0) : nullptr, camera, true);
}

Ref<Camera> UIWatchingHud::ShownCamera() const {
    if (cameraIndex == 0) {
        return _camera;
    }
    const std::vector<Ref<IBattleCamera>> cameras = BattleCameras();
    // The list can be shorter than when the view was chosen. With cameraIndex 3 and two cameras
    // left, the result is null instead of a read past the end.
    return cameraIndex <= std::ssize(cameras) ? cameras[cameraIndex - 1]->realCamera() : nullptr;
}

// Reassigns the markers from the start of the list each frame, so marker i follows member i even
// when the list has changed.
void UIWatchingHud::Mark(ObjectArray<UIDamageOthers>& markers, const std::vector<Ref<CreatureBody>>* members,
                         Ref<Camera> camera, bool allies) const {
    const int count = members ? static_cast<int>(members->size()) : 0;
    for (int index = 0; index < count; ++index) {
        const Ref<UIDamageOthers> marker = markers.Get(index);
        marker->SetTargetBody((*members)[index]);
        marker->SetCamera(camera);
        marker->SetAlly(allies);
        marker->activeOverride = true;
    }
    // Switches off what a longer list left behind: after three members, a list of two leaves the
    // third marker inactive. A null list gives 0.
    markers.SetActiveCount(count);
}

void UIWatchingHud::UpdateInput() {
    if (ControlManager::Instance()->GetButtonDown(kFirstPlayer, eBUTTONS::FaceLeft)) {
        NextView();
    }
}

void UIWatchingHud::NextView() {
    const std::vector<Ref<IBattleCamera>> cameras = BattleCameras();
    if (!IsSwitchingViews() || cameras.empty()) {
        return;
    }
    // The extra place in the cycle is the spectator's own view: two cameras give 0, 1, 2 and then
    // 0 again. The remainder also brings an index left over from a longer list back into range.
    cameraIndex = (cameraIndex + 1) % static_cast<int>(cameras.size() + 1);
    for (int index = 0; index < std::ssize(cameras); ++index) {
        const bool selected = cameraIndex == index + 1;
        const Ref<Camera> camera = cameras[index]->realCamera();
        if (selected) {
            // The battle camera is only ever activated here. On leaving a view, just its real
            // camera and listener are disabled.
            cameras[index]->SetActive(true);
        }
        camera->SetEnabled(selected);
        if (const Ref<AudioListener> listener = camera->GetComponent<AudioListener>()) {
            // In the spectator's own view, the first battle camera's listener stays on, so the
            // fight is still heard from there.
            listener->SetEnabled(selected || (index == 0 && cameraIndex == 0));
        }
    }
    // The whole parent object goes off with the spectator's camera, and comes back when the cycle
    // returns to 0.
    _camera->object().parent()->SetActive(cameraIndex == 0);
}

void UIWatchingHud::OnDicision(eTEAM_ID team) {
    // A draw, or any other value that is not one of the two sides, shows no winner and adds no
    // victory.
    if (team != eTEAM_ID::P0 && team != eTEAM_ID::P1) {
        return;
    }
    std::string names;
    std::string last;
    if (const BattleManager::Members* members = BattleManager::Instance()->GetMembers(team)) {
        for (const Ref<CreatureBody>& member : *members) {
            if (!member) {
                continue;
            }
            // Stops at the first name equal to the one before it. Members called A, A give "A ",
            // and A, B, B give "A B ".
            if (member->dispName() == last) {
                break;
            }
            last = member->dispName();
            names += last + " ";
        }
    }
    _winnerNames->SetText(names);
    _winnerNames->object().SetActive(true);
    _winLoseText->SetText(Localization::Get(Key::WORD_WIN));
    // Switching the sign off and on activates it afresh even if it is still up, for example from
    // OnTimeup.
    _winLose->object().SetActive(false);
    _winLose->object().SetActive(true);
    AddVictory(team);
}

void UIWatchingHud::OnTimeup() {
    _winLoseText->SetText(Localization::Get(Key::WORD_TIME_UP));
    _winLose->object().SetActive(true);
    // The time-up message shares the sign and text with the result, so whichever event comes later
    // decides what they say.
    _winLose->Play("draw", 0);
}

// Goes by the team of the body each marker follows and not by the marker's list, so it works for
// either side. Markers that have no body yet are skipped.
void UIWatchingHud::AddVictory(eTEAM_ID team) {
    for (ObjectArray<UIDamageOthers>* markers : {&enemiesDamage, &alliesDamage}) {
        for (const Ref<UIDamageOthers>& marker : markers->elements()) {
            if (marker->targetBody() && marker->targetBody()->teamId() == team) {
                marker->victory()->AddVictory();
            }
        }
    }
}

}  // namespace zentrox
