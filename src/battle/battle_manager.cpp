/*
 * Keeps the roster of a round's teams, answers who is alive, near or ahead, and sets the speed of
 * time. Creatures come and go through AddMember and RemoveMember, and the searches read the lists
 * that these two keep. A change of speed passes through the observable `_timeScaleMode`, whose
 * subscriber ApplyTimeScaleMode sets the clock and then tells the creatures, the listeners and the
 * sound. The lists may hold null references, so code that looks into the members tests for them or
 * goes through allMembers, which drops them.
 */
#include "battle/battle_manager.h"

#include "battle/battle_initializer.h"
#include "battle/tutorial/tutorial.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/battle_param.h"
#include "engine/assets/bundles.h"
#include "framework/match/match_infos.h"
#include "framework/sound/sound_manager.h"
#include "input/ai/vosk_ai.h"
#include "input/player/input_player_touch.h"
#include "net/network_manager.h"
#include "online/match_messages.h"
#include "screens/battle/ui_time_count.h"

namespace zentrox {
namespace {

constexpr float kReadyTimeScale = 0.1f;
constexpr float kSlowTimeScale = 0.2f;

// False for a missing team as well as for an empty one; `test` is not called on null references.
bool AnyOf(const BattleManager::Members* members, auto test) {
    return members &&
           std::ranges::any_of(*members, [&](const Ref<CreatureBody>& member) { return member && test(*member); });
}

}  // namespace

REGISTER_COMPONENT(BattleManager);

void BattleManager::Initialize() {
    if (const Ref<NetworkManager> session = NetworkManager::Instance()) {
        session->RegisterHandler(eMsgTypeVosk::Winner, senders::Host, this, &BattleManager::RecvWinner);
        session->RegisterHandler(eMsgTypeVosk::TimeUp, senders::Host, this, &BattleManager::RecvTimeup);
        _isOnlineStarted = NetworkManager::isOnline();
    }
    if (const Ref<UITimeCount> clock = UITimeCount::Instance()) {
        clock->SetVisible(isTimeCountVisible());
        if (isTimeCountVisible()) {
            clock->SetupTimer();
        }
    }
    _timeScaleMode.Set(eTimeScaleMode::Ready);
    _timeScaleMode.Subscribe(this, &BattleManager::ApplyTimeScaleMode);
    _battleTimer = object().AddComponent<BattleTimer>();
    StartRoutine(LoadTouchCanvas());
}

Routine BattleManager::LoadTouchCanvas() {
    if (const Ref<SceneObject> canvas = co_await Bundles::LoadTemplateAsync("touchcanvas", "TouchCanvas")) {
        Instantiate(canvas);
    }
}

void BattleManager::OnDestroy() {
    // The handlers, the clock and the time scale are shared, so an instance that is not the
    // current one must leave them alone when it goes.
    if (InstanceIfExist() == this) {
        if (const Ref<NetworkManager> session = NetworkManager::Instance()) {
            session->RemoveHandler(eMsgTypeVosk::Winner);
            session->RemoveHandler(eMsgTypeVosk::TimeUp);
        }
        if (UITimeCount::isExists()) {
            UITimeCount::Instance()->ResetTimer();
        }
        Time::SetScale(1);
    }
    SingletonBehaviour::OnDestroy();
}

void BattleManager::AddMember(eTEAM_ID team, SceneObject& creature) {
    auto found = std::ranges::find(teamMembers, team, &Team::id);
    if (found == teamMembers.end()) {
        // Inserting at the end keeps the teams in order of arrival, which GetEnemyMembers relies
        // on for its choice.
        found = teamMembers.insert(found, {team});
    }
    found->members.push_back(creature.GetComponent<CreatureBody>());
    _isFinished = false;
    _hasReceivedWinner = false;
}

// The team's entry stays even when its last member goes. GetMembers then returns an empty list and
// not null, and IsAliveAny turns from true to false.
void BattleManager::RemoveMember(eTEAM_ID team, SceneObject& creature) {
    if (const auto found = std::ranges::find(teamMembers, team, &Team::id); found != teamMembers.end()) {
        std::erase(found->members, creature.GetComponent<CreatureBody>());
    }
}

const BattleManager::Members* BattleManager::GetMembers(eTEAM_ID team) const {
    const auto found = std::ranges::find(teamMembers, team, &Team::id);
    return found == teamMembers.end() ? nullptr : &found->members;
}

const BattleManager::Members* BattleManager::GetEnemyMembers(eTEAM_ID team) const {
    // Takes the first other team to have arrived; further teams are not looked at.
    const auto found = std::ranges::find_if(teamMembers, [team](const Team& other) { return other.id != team; });
    return found == teamMembers.end() ? nullptr : &found->members;
}

BattleManager::Members BattleManager::allMembers() const {
    Members all;
    for (const Team& team : teamMembers) {
        all.insert(all.end(), team.members.begin(), team.members.end());
    }
    std::erase(all, nullptr);
    return all;
}

bool BattleManager::IsAliveAny(eTEAM_ID team) const {
    // A team without an entry counts as alive, since it has yet to arrive. One with an entry needs
    // a member that is not dead.
    return !GetMembers(team) || AnyOf(GetMembers(team), [](const CreatureBody& member) { return !member.isDead(); });
}

bool BattleManager::IsOnGroundAny(eTEAM_ID team) const {
    return AnyOf(GetMembers(team), [](CreatureBody& member) {
        return member.isOnGround() || (member.voskAi() && member.voskAi()->HasStateFlag(AI_STATE_FLAGS::FIRST_GROUND));
    });
}

// Prefers the first local ally under touch control. Failing that it returns the first in the list,
// which may be a null reference.
Ref<CreatureBody> BattleManager::mainPlayer() const {
    const Members* allies = GetMembers(eTEAM_ID::P0);
    if (!allies || allies->empty()) {
        return nullptr;
    }
    const auto steered = std::ranges::find_if(*allies, [](const Ref<CreatureBody>& ally) {
        return ally && ally->isLocal() && ally->Input().As<InputPlayerTouch>();
    });
    return steered == allies->end() ? allies->front() : *steered;
}

void BattleManager::DestroyEnemies() const {
    // The loop runs over a copy, so a creature that leaves its team while being destroyed does not
    // disturb it.
    for (const Ref<CreatureBody>& member : allMembers()) {
        if (member->teamId() == eTEAM_ID::P1) {
            Destroy(member->object());
        }
    }
}

void BattleManager::KillLocalAlly() const {
    for (const Ref<CreatureBody>& member : allMembers()) {
        if (member->teamId() == eTEAM_ID::P0 && member->isLocal()) {
            member->KillForce();
        }
    }
}

// Scans the members of each other team and keeps the lowest score. Only a strictly lower score
// replaces the best, so a tie goes to the one found first, and infinity can't win. The result is
// null when nobody qualifies, or when `team` is UNDEF.
Ref<CreatureBody> BattleManager::BestEnemy(eTEAM_ID team,
                                           const std::function<float(const CreatureBody&)>& score) const {
    Ref<CreatureBody> best;
    float bestScore = kInfinity;
    for (const Team& other : teamMembers) {
        if (other.id == team || team == eTEAM_ID::UNDEF) {
            continue;
        }
        for (const Ref<CreatureBody>& enemy : other.members) {
            const bool isCandidate = enemy && enemy->object().activeInHierarchy() && enemy->isTargetable();
            if (const float own = isCandidate ? score(*enemy) : kInfinity; own < bestScore) {
                best = enemy;
                bestScore = own;
            }
        }
    }
    return best;
}

Ref<CreatureBody> BattleManager::GetForwardEnemy(Vector3 position, Quaternion rotation, eTEAM_ID team) const {
    return BestEnemy(team, [&](const CreatureBody& enemy) {
        const Vector3 offset = enemy.cachedPos() - position;
        // The squared distance is scaled by how far the enemy lies off the forward axis. Straight
        // ahead the factor is 0 at any distance; at 60 degrees it is (1 - 0.5)² = 0.25; from 90
        // degrees on, behind included, it is 1. An enemy 10 away and dead ahead scores 0 and beats
        // one 2 away at the side, which scores 4.
        return offset.sqrMagnitude() * Square(1 - Clamp01((rotation.inverse() * offset.normalized()).z));
    });
}

Ref<CreatureBody> BattleManager::GetForwardEnemy(const Transform& origin, eTEAM_ID team) const {
    return GetForwardEnemy(origin.position(), origin.rotation(), team);
}

Ref<CreatureBody> BattleManager::GetNearestEnemy(const Transform& origin, eTEAM_ID team) const {
    return BestEnemy(team, [&origin](const CreatureBody& enemy) {
        return enemy.isLoserCounting() ? kInfinity : (enemy.cachedPos() - origin.position()).sqrMagnitude();
    });
}

// Measures on the ground plane, from centre to centre, and ignores height. The ally's own radius
// extends the reach: with a radius of 0.5 and a range of 1, a body is found below 1.5. `myBody`
// must not be null once the team has a dead member to measure against.
Ref<CreatureBody> BattleManager::GetNearestDeadAlly(Ref<CreatureBody> myBody, eTEAM_ID team, float range) const {
    const Members* allies = GetMembers(team);
    if (!allies) {
        return nullptr;
    }
    Ref<CreatureBody> nearest;
    float nearestDistance = kInfinity;
    for (const Ref<CreatureBody>& ally : *allies) {
        if (!ally || ally == myBody || !ally->isDead()) {
            continue;
        }
        const Vector3 offset = ally->centerPos() - myBody->centerPos();
        const float distance = std::hypot(offset.x, offset.z);
        if (distance < nearestDistance && distance < ally->bodyRadius() + range) {
            nearest = ally;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void BattleManager::SetTimeScaleMode(eTimeScaleMode mode) {
    // A request made while this component is inactive is dropped, not kept for later.
    if (isActiveAndEnabled()) {
        StartRoutine(ChangeModeNextFrame(mode));
    }
}

Routine BattleManager::ChangeModeNextFrame(eTimeScaleMode mode) {
    co_await NextFrame{};
    _timeScaleMode.Set(mode);
}

// Sets the clock first, so that whoever is told afterwards already finds the new scale. `None`
// skips only the clock: the creatures, the listeners and the sound are told all the same.
void BattleManager::ApplyTimeScaleMode(eTimeScaleMode mode) {
    switch (mode) {
        case eTimeScaleMode::Default:
            Time::SetScale(1);
            break;
        case eTimeScaleMode::Battle:
            Time::SetScale(BattleParam::battleTimeScale);
            break;
        case eTimeScaleMode::Ready:
            Time::SetScale(kReadyTimeScale);
            // The ready sign closes the interval that ReloadScene opened.
            _isInterval = false;
            break;
        case eTimeScaleMode::Paused:
            // One player's pause cannot stop the others.
            Time::SetScale(NetworkManager::isOnline() && !_isFinished ? 1 : 0);
            break;
        case eTimeScaleMode::Slow:
            Time::SetScale(kSlowTimeScale);
            break;
        case eTimeScaleMode::None:
            break;
    }
    for (const Ref<CreatureBody>& member : allMembers()) {
        member->OnTimeScaleChange();
    }
    onTimeScaleChange.Raise(mode);
    if (SoundManager::isExists()) {
        SoundManager::Instance()->OnTimeScaleChange();
    }
}

bool BattleManager::isTimeCountVisible() const {
    return MatchInfos::matchTime() > 0 && BattleInitializer::battleMode == BattleInitializer::BattleMode::VERSUS &&
           !Tutorial::isExists();
}

// Without a manager there are no physics steps to sum, so the engine's clock stands in.
float BattleManager::RealTime() { return isExists() ? InstanceIfExist()->realTime() : Time::now(); }

// A negative reading is ignored. A client's first reading serves as both latest and best; later
// ones replace the latest and can only lower the best. After 0.08, 0.05 and 0.12 the entry holds
// 0.12 and 0.05.
void BattleManager::SetNetworkDelay(int16_t clientId, float seconds) {
    if (seconds >= 0) {
        RoundTrips& trips = networkDelay.try_emplace(clientId, RoundTrips{seconds, seconds}).first->second;
        trips = {seconds, std::min(trips.best, seconds)};
    }
}

// Takes the largest gap over the clients, so a connection that is slow but steady adds nothing. A
// client with latest 0.12 and best 0.05 gives 0.07; with no readings the result is 0.
float BattleManager::MaxNetworkDelay() const {
    float jitter = 0;
    for (const auto& [client, trips] : networkDelay) {
        jitter = std::max(jitter, trips.latest - trips.best);
    }
    return jitter;
}

}  // namespace zentrox
