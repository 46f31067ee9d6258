/*
 * Runs the sign that opens a round. OnStart fits its canvas and starts StartSequence, which waits
 * for the scene fade and the sound manager, announces, holds the fight, waits for online peers,
 * calls the fight and closes. A wave takes the short way through WaveSequence to Close, which
 * raises onShowEnd. SetCanvasToPlayerCamera works beside this and picks the canvas's camera anew
 * each frame.
 */
#include "screens/battle/ui_ready.h"

#include "battle/battle_initializer.h"
#include "battle/battle_manager.h"
#include "battle/cameras/battle_camera.h"
#include "battle/cameras/camera_manager.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/tutorial/tutorial.h"
#include "engine/animation/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "framework/localization/localization.h"
#include "framework/match/match_infos.h"
#include "framework/scenes/scene_manager.h"
#include "framework/sound/sound_manager.h"
#include "online/network_manager_vosk.h"
#include "screens/battle/announcement.h"
#include "screens/battle/ui_pause.h"
#include "screens/battle/ui_warning.h"

namespace zentrox {
namespace {

using eSystemSound = SoundManager::eSystemSound;
using Key = LocalizedTextKey;

/// Seconds of real time from the announcement to its voice.
constexpr float kVoiceDelaySeconds = 0.5f;

constexpr int kOverHuds = 1;

// A single match or a tutorial gets the plain ready call; from two matches on, the round number is
// announced.
bool HasRounds() { return MatchInfos::matchCount() >= 2 && !Tutorial::isExists(); }

// Level index 0 never counts as final, so a campaign with just one level gets no warning.
bool IsFinalLevel() {
    return !Tutorial::isExists() && CampaignManager::isCampaign() && !CampaignManager::NextLevelIsAvailable() &&
           CampaignManager::levelIndex() > 0 && !CampaignManager::isInfinit();
}

// Returns at once in practice, without a connected session, or while isFilledOnce is false.
// Otherwise it reports this peer ready and suspends until the session says that the battle is. The
// flag is cleared after the wait, so that the next round does not pass on this round's answer.
Routine WaitForPeers() {
    const Ref<NetworkManagerVosk> session = NetworkManagerVosk::InstanceVosk();
    const bool isPractice = BattleInitializer::battleMode == BattleInitializer::BattleMode::PRACTICE;
    if (isPractice || !session || !session->IsConnected() || !session->isFilledOnce()) {
        co_return;
    }
    session->SendBattleReady();
    co_await Until([session] { return session->isBattleReady(); });
    session->ClearBattleReady();
    CampaignManager::RestartClock();
    if (session->isHost()) {
        session->SendBattleReadyStarted();
    }
}

}  // namespace

REGISTER_COMPONENT(UIReady);
REGISTER_COMPONENT(SetCanvasToPlayerCamera);

void UIReady::ListFields(FieldList& fields) {
    fields.Add("_text", _text);
    fields.Add("_uiWarnning", _uiWarnning);
}

void UIReady::OnStart() {
    _animator = GetComponent<Animator>();
    const Ref<Canvas> canvas = object().GetComponentInParent<Canvas>();
    // A canvas that already carries the component keeps it and gets no second one.
    if (!canvas->GetComponent<SetCanvasToPlayerCamera>()) {
        canvas->object().AddComponent<SetCanvasToPlayerCamera>();
    }
    canvas->GetComponent<SetCanvasToPlayerCamera>()->SetCanvas(canvas);
    canvas->SetSortingOrder(kOverHuds);
    ShowReady();
}

void UIReady::OnDestroy() {
    NetworkManagerVosk::battleReadyStarted = false;
    SingletonBehaviour::OnDestroy();
}

void UIReady::ShowReady() {
    object().SetActive(true);
    _animator->Play("ready", 0);
    _isShown = true;
    StartRoutine(StartSequence());
}

void UIReady::ShowWave(int count) {
    object().SetActive(true);
    _isShown = true;
    StartRoutine(WaveSequence(count));
}

Routine UIReady::DerayPlay(float sec, std::function<void()> act) {
    co_await RealSeconds(sec);
    act();
}

Routine UIReady::StartSequence() {
    // The animation stays frozen at its start while the fade and the sound manager are waited for.
    _animator->SetSpeed(0);
    co_await While(&SceneManager::isWaitingFade);
    // The voice that Announce schedules goes through the sound manager, so that has to exist
    // first.
    co_await Until(&SoundManager::isExists);
    Announce();

    if (UIPause::IsPaused()) {
        // The pause menu leaves the speed alone in the ready mode, so it could never have started the fight.
        BattleManager::Instance()->SetTimeScaleMode(eTimeScaleMode::Paused);
        _isShown = false;
        object().SetActive(false);
        co_return;
    }

    // The hold comes before the wait for peers, so the fight is already held while they are still
    // getting ready.
    co_await HoldFight();
    co_await WaitForPeers();
    co_await Announcement::CallTheFight(_animator, _text, HasRounds());

    // Fadeout only starts the fade. The warning switches its own object off once it is
    // transparent, which can be after this sign has closed.
    if (_uiWarnning->isActiveAndEnabled()) {
        _uiWarnning->Fadeout();
    }
    NetworkManagerVosk::battleReadyStarted = false;
    Close();
}

void UIReady::Announce() {
    const bool isFinal = IsFinalLevel();
    if (isFinal) {
        _uiWarnning->object().SetActive(true);
    }

    // Close disables the text, so each announcement has to enable it again.
    _text->SetEnabled(true);
    if (HasRounds()) {
        const int played = MatchInfos::allWinCount();
        _text->SetText(Format(Localization::Get(Key::UI_ROUND), played + 1));
        // The voice takes the count of rounds played and the text the number of the coming one:
        // after two, the text says round 3 and PlayRound gets 2. The lambda holds a copy, because
        // it runs after this method has returned.
        StartRoutine(DerayPlay(kVoiceDelaySeconds, [played] { SoundManager::Instance()->PlayRound(played); }));
    } else {
        const eSystemSound voice = isFinal ? eSystemSound::Final : eSystemSound::Ready;
        _text->SetText(Localization::Get(isFinal ? Key::UI_FINAL : Key::UI_READY));
        StartRoutine(DerayPlay(kVoiceDelaySeconds, [voice] { SoundManager::PlaySystemSound(voice); }));
    }
}

Routine UIReady::HoldFight() {
    const Ref<BattleManager> battle = BattleManager::Instance();
    // The battle can still count as finished from the round before, so the hold begins only when
    // that has been cleared.
    co_await While([battle] { return battle->isFinished(); });
    co_await Announcement::HoldTheFight(_animator);
}

Routine UIReady::WaveSequence(int count) {
    _text->SetEnabled(true);
    _text->SetText(Format(Localization::Get(Key::UI_WAVE), count));
    _animator->Play("go", 0);
    co_await Seconds(Announcement::kCallSeconds);
    Close();
}

void UIReady::Close() {
    object().SetActive(false);
    _isShown = false;
    // By now the object is inactive and _isShown is false, so a listener that asks isShown gets
    // the answer for a closed sign.
    onShowEnd.Raise();
    _text->SetEnabled(false);
}

void SetCanvasToPlayerCamera::ListFields(FieldList& fields) { fields.Add("_canvas", _canvas); }

// With no view, several views, or a single one that is inactive, the wanted camera is null. The
// comparison keeps the canvas untouched in frames where nothing has changed.
void SetCanvasToPlayerCamera::OnLateFrame() {
    const Ref<CameraManager> cameras = CameraManager::InstanceIfExist();
    const Ref<IBattleCamera> only = cameras && cameras->cameraActiveCount() == 1 ? cameras->GetCamera(0) : nullptr;
    const Ref<Camera> wanted = only && only->isActive() ? only->realCamera() : nullptr;
    if (_canvas->camera() != wanted) {
        _canvas->SetCamera(wanted);
    }
}

}  // namespace zentrox
