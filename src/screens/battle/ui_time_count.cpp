/*
 * Keeps the match time as a count of physics steps left. SetupTimer fills it, OnStep takes one off
 * at a time and sets _isFinished at zero, and OnFrame turns the rest into the seconds on display.
 * The host also sends its count to the peers at intervals.
 */
#include "screens/battle/ui_time_count.h"

#include "battle/battle_manager.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/match/match_infos.h"
#include "net/network_manager.h"
#include "online/match_messages.h"
#include "screens/battle/hud/ui_damage_others.h"

namespace zentrox {
namespace {

constexpr int kStepsPerBroadcast = 60;

// Rounds up, so even a fraction of a step counts as a whole one.
int StepsIn(float seconds) { return CeilToInt(seconds / Time::kStepSeconds); }

}  // namespace

REGISTER_COMPONENT(UITimeCount);

void UITimeCount::ListFields(FieldList& fields) {
    fields.Add("_text", _text);
    fields.Add("_group", _group);
}

// The seconds are padded to two digits: 65 gives "1:05" and 600 gives "10:00".
std::string UITimeCount::timeToString(int sec) {
    constexpr int kMinute = 60;
    return sec == 0 ? Localization::Get(LocalizedTextKey::UI_DISABLE)
                    : Format("{0}:{1:00}", sec / kMinute, sec % kMinute);
}

// The object stays active while the clock has steps left, so that hiding it does not stop the match's time. While it
// shows, the markers over the creatures keep clear of it.
void UITimeCount::SetVisible(bool visible) {
    _shown = visible && MatchInfos::matchTime() > 0;
    _group->SetOpacity(_shown ? 1 : 0);
    UIDamageOthers::KeepClearOf(GetComponent<UiRect>(), _shown);
    object().SetActive(_shown || (object().activeSelf() && limitUpdateCount > 0));
}

void UITimeCount::SetupTimer() {
    // This also resets prevCount. OnFrame only ever lowers the display, so without it the clock
    // would stay at the last round's low figure.
    SetCount(MatchInfos::matchTime());
    limitUpdateCount = StepsIn(static_cast<float>(MatchInfos::matchTime()));
}

void UITimeCount::ResetTimer() {
    // The steps must be zero before SetVisible, which otherwise leaves an active object active.
    limitUpdateCount = 0;
    SetVisible(false);
    _isFinished = false;
}

void UITimeCount::ForceTimeup() {
    limitUpdateCount = 0;
    // OnStep returns early at zero steps and would not set this flag itself.
    _isFinished = true;
}

void UITimeCount::ReduceTime(float time) {
    // With 100 steps left, taking 30 leaves 70 and taking 200 leaves 1, which OnStep then runs
    // out. A clock already at 0 stays at 0.
    limitUpdateCount = std::max(limitUpdateCount - StepsIn(time), std::min(limitUpdateCount, 1));
}

void UITimeCount::SetCount(int count) {
    prevCount = count;
    _text->SetText(std::to_string(count));
}

void UITimeCount::OnStep() {
    const Ref<BattleManager> battle = BattleManager::InstanceIfExist();
    if (!battle || battle->timeScaleMode() == eTimeScaleMode::Ready || limitUpdateCount <= 0) {
        return;
    }
    --limitUpdateCount;
    if (limitUpdateCount % kStepsPerBroadcast == 0 && NetworkManager::IsHost() && !battle->isFinished()) {
        SendTimeUpdate();
    }
    _isFinished = _isFinished || limitUpdateCount == 0;
}

void UITimeCount::SendTimeUpdate() const {
    MessageWriter writer = NetworkManager::StartMessage(eMsgTypeVosk::TimeUpdate);
    writer.WriteInt32(limitUpdateCount);
    // The message carries the whole count rather than a difference, so the next one makes up for
    // one that is lost.
    NetworkManager::Instance()->Send(writer, eNetworkChannels::Unreliable);
}

void UITimeCount::OnFrame() {
    // Rounding up keeps a second on display until it has passed completely: 89.2 seconds left
    // still reads 90, and 0 appears only when no step is left.
    if (const int seconds = CeilToInt(timeUpdateTime()); seconds < prevCount) {
        SetCount(seconds);
    }
    if (!BattleManager::isExists()) {
        SetVisible(false);
    }
}

}  // namespace zentrox
