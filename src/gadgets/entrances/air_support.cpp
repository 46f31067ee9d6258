/*
 * Flies a timed strike over team P1 and brings each surviving target's damage up towards
 * addDamage(). OnCreate switches the object off unless the air helper was chosen in a campaign.
 * OnStartRoutine waits for the fight, fixes the list of targets and sets _isReady, before which
 * OnLateFrame does nothing. From then on _ratio, the share of the flight already flown, decides
 * the aircraft's pose, the release of the bombs, the call to Explode and the final switch-off.
 */
#include "gadgets/entrances/air_support.h"

#include <algorithm>

#include "battle/battle_manager.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/effects/particle_controller.h"
#include "creatures/body/creature_body.h"
#include "engine/animation/spline.h"
#include "engine/audio/audio_source.h"
#include "framework/localization/localization.h"
#include "framework/scenes/fade_manager.h"
#include "screens/lobby/ui_network_message.h"
#include "screens/results/ui_result.h"

namespace zentrox {
namespace {

constexpr float kStrafeVolume = 0.5f;
// At a floor of 20 this makes 10 damage a second.
constexpr float kStrafeShare = 0.5f;  ///< of the floor, each second of strafing
constexpr int kFirstFloor = 20;
constexpr int kFloorStep = 10;
constexpr int kHighestFloor = 49;
constexpr float kNoticeSeconds = 3;  ///< real seconds that the banner names the strike

}  // namespace

REGISTER_COMPONENT(AirSupport);

float AirSupport::addDamage() {
    // The index counts from 1: an index of 3 gives 40, while 4 would give 50 and is cut to 49.
    return static_cast<float>(std::min(kHighestFloor, (UIResult::helperIndex - 1) * kFloorStep + kFirstFloor));
}

void AirSupport::ListFields(FieldList& fields) {
    fields.Add("_spline", _spline);
    fields.Add("_midNode", _midNode);
    fields.Add("_airCraft", _airCraft);
    fields.Add("_bombs", _bombs);
    fields.Add("_icon", _icon);
    fields.Add("_gunHitEffect", _gunHitEffect);
    fields.Add("_explosion", _explosion);
    fields.Add("_flySound", _flySound);
    fields.Add("_explosionSound", _explosionSound);
    fields.Add("_length", _length);
}

void AirSupport::OnCreate() {
    SingletonBehaviour::OnCreate();
    if (!CampaignManager::isCampaign() || UIResult::helperEnable != UIResult::Air) {
        object().SetActive(false);
        return;
    }
    if (_gunHitEffect) {
        _gunHitEffect->object().SetActive(false);
    }
}

Routine AirSupport::OnStartRoutine() {
    co_await Until([] { return BattleManager::isExists(); });
    co_await While([] { return FadeManager::Instance() && FadeManager::Instance()->is_fading(); });
    const Ref<BattleManager> battle = BattleManager::Instance();
    // The strike flies once the fight is on, at the enemies that stand there then.
    co_await Until([battle] {
        const BattleManager::Members* enemies = battle ? battle->GetMembers(eTEAM_ID::P1) : nullptr;
        // The wait also ends if the manager has gone, so the routine cannot hang here; the check
        // below then leaves.
        return !battle ||
               (enemies && !enemies->empty() && battle->timeScaleMode() == BattleManager::eTimeScaleMode::Battle);
    });
    if (!battle) {
        co_return;
    }
    // This is a copy whose order stays fixed from here on, because bomb i and launch position i
    // belong to target i. Targets that vanish later are skipped, not erased.
    _targets = *battle->GetMembers(eTEAM_ID::P1);
    std::erase(_targets, nullptr);
    if (_targets.empty()) {
        object().SetActive(false);
        co_return;
    }

    Vector3 ground;
    Vector3 centre;
    for (const Ref<CreatureBody>& target : _targets) {
        ground += target->groundPoint();
        centre += target->centerPos();
    }
    // The early return above keeps this from being zero.
    const float count = static_cast<float>(_targets.size());
    if (_gunHitEffect) {
        _gunHitEffect->transform().SetPosition(ground / count);
        _gunHitEffect->object().SetActive(true);
        _gunHitEffect->Play();
        if (const Ref<AudioSource> sound = _gunHitEffect->GetComponent<AudioSource>()) {
            sound->SetVolume(kStrafeVolume);
        }
        _strafing = true;
    }
    if (_midNode) {
        // Over them, at the height that the path gives it.
        const Vector3 over = centre / count;
        // The x and z are replaced but the heights add up: a node at 12 over a mean centre of 1.5
        // goes to 13.5.
        _midNode->SetPosition({over.x, _midNode->position().y + over.y, over.z});
    }
    if (_flySound) {
        _flySound->Play();
    }
    // The aircraft crosses high and fast, so the banner says what wears the enemies down.
    if (const Ref<UINetworkMessage> banner = UINetworkMessage::Instance()) {
        banner->Set(Localization::Get("AIR_SUPPORT_STRIKE"), UINetworkMessage::MessageType::Scene, kNoticeSeconds);
    }
    // This opens OnLateFrame, so it comes after the targets and the path are set.
    _isReady = true;
}

void AirSupport::OnLateFrame() {
    if (!_isReady) {
        return;
    }
    // The lower bound avoids dividing by zero. At the default 3 seconds the bombs leave at 1.2 s
    // and strike at 1.8 s.
    _ratio += Time::delta() / std::max(_length, 0.01f);
    if (_spline && _airCraft) {
        _airCraft->SetPose(_spline->PositionAt(std::min(_ratio, 1.0f)), _spline->RotationAt(std::min(_ratio, 1.0f)));
    }
    const size_t bombs = std::min(_bombs.size(), _targets.size());
    // The empty list doubles as a flag, so positions are taken once, in the first frame past the
    // release.
    if (_ratio > BOMB_RATIO && _bombLaunchPos.empty()) {
        for (size_t i = 0; i < bombs; ++i) {
            // A missing bomb still gets an entry, which keeps the indices aligned.
            _bombLaunchPos.push_back(_bombs[i] ? _bombs[i]->position() : Vector3{});
        }
    }
    if (!_exploded) {
        // Halfway between release and strike, at ratio 0.5, this is 0.5. The end point is read
        // anew each frame, so a bomb follows a moving enemy.
        const float fall = Clamp01((_ratio - BOMB_RATIO) / (EXPL_RATIO - BOMB_RATIO));
        for (size_t i = 0; i < _bombLaunchPos.size(); ++i) {
            if (_bombs[i] && _targets[i]) {
                _bombs[i]->SetPosition(Lerp(_bombLaunchPos[i], _targets[i]->groundPoint(), fall));
            }
        }
        if (_ratio > EXPL_RATIO) {
            Explode();
        } else {
            // Strafing wears every enemy down towards the floor.
            for (const Ref<CreatureBody>& target : _targets) {
                // The test comes before the addition, so the last step may pass the floor
                // slightly. At a floor of 20 and a 3 second flight strafing deals out about 18 by
                // the strike, and Explode tops up the rest.
                if (target && target->damageCount() < addDamage()) {
                    target->AddDamage(Time::delta() * addDamage() * kStrafeShare, false);
                }
            }
        }
    }
    if (_ratio > 1) {
        object().SetActive(false);
    }
}

void AirSupport::Explode() {
    // Ends both the fall and the strafing in later frames, and keeps Explode from running twice.
    _exploded = true;
    if (_gunHitEffect) {
        _gunHitEffect->Stop();
    }
    // The loop runs over targets, not bombs, so an enemy without a bomb still takes the blast.
    for (size_t i = 0; i < _targets.size(); ++i) {
        const Ref<CreatureBody>& target = _targets[i];
        if (i < _bombs.size() && _bombs[i]) {
            _bombs[i]->object().SetActive(false);
        }
        if (!target) {
            continue;
        }
        if (_explosion) {
            const Ref<ParticleController> blast =
                Instantiate(_explosion, target->groundPoint(), _explosion->transform().rotation());
            blast->transform().SetLocalScale(_explosion->transform().localScale());
            blast->object().SetActive(true);
            blast->Play();
        }
        if (target->damageCount() < addDamage()) {
            // Only the gap is added: an enemy at 14 under a floor of 20 takes 6, and one at 35
            // takes nothing.
            target->AddDamage(addDamage() - target->damageCount(), false);
        }
    }
    if (_explosionSound) {
        _explosionSound->Play();
    }
}

}  // namespace zentrox
