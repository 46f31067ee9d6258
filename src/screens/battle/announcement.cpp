#include "screens/battle/announcement.h"

#include <utility>

#include "battle/battle_manager.h"
#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "framework/localization/localization.h"
#include "framework/scenes/scene_manager.h"
#include "framework/sound/sound_manager.h"

namespace zentrox::Announcement {
namespace {

/// Seconds of battle time into the call at which its voice speaks.
constexpr float kCallVoiceSeconds = 0.1f;

}  // namespace

Routine HoldTheFight(Ref<Animator> sign) {
    const Ref<BattleManager> battle = BattleManager::Instance();
    for (float waitingTime = kHoldSeconds; waitingTime > 0;) {
        if (SceneManager::isWaitingFade()) {
            battle->SetTimeScaleMode(eTimeScaleMode::Battle);
        } else {
            sign->SetSpeed(1);
            waitingTime -= Time::unscaledDelta();
            battle->SetTimeScaleMode(eTimeScaleMode::Ready);
        }
        co_await NextFrame{};
    }
}

Routine CallTheFight(Ref<Animator> sign, Ref<Text> text, bool rounds) {
    using eSystemSound = SoundManager::eSystemSound;
    BattleManager::Instance()->SetTimeScaleMode(eTimeScaleMode::Battle);
    text->SetText(Localization::Get(rounds ? LocalizedTextKey::UI_FIGHT : LocalizedTextKey::FIGHT_GO));
    sign->Play("go", 0);

    for (float time = 0; time < kCallSeconds;) {
        const float before = std::exchange(time, time + Time::delta());
        if (before < kCallVoiceSeconds && time >= kCallVoiceSeconds) {
            SoundManager::PlaySystemSound(rounds ? eSystemSound::Fight : eSystemSound::Go);
        }
        co_await NextFrame{};
    }
}

}  // namespace zentrox::Announcement
