/*
 * Runs the ball from charge to throw. Each step first applies the current state to the charge,
 * then picks the next state from the pose, hyper mode and the arms, and the state's subscriber
 * does the work of each change. The charge is the one shared measure: it sets the ball's height
 * and size, the camera's distance, when the ball appears and when orbs are flung. The ball is made
 * once and then hidden and shown again. The owner sends its state, and for a throw also the target
 * and charge. The Ai methods steer a creature into the pose and towards the throw.
 */
#include "gadgets/skills/skill_genkidama.h"

#include "battle/campaign/campaign_manager.h"
#include "battle/effects/effects_manager.h"
#include "creatures/appearance/material_replacer.h"
#include "creatures/legs/leg_controller.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/light.h"
#include "engine/scene/scenes.h"
#include "gadgets/guns/bullet.h"
#include "input/input_base.h"
#include "touch/touch_helpers.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {
namespace {

constexpr float kArmsUp = 0.95f;      ///< the height of both arms' reach that counts as straight up
constexpr float kLegsUp = 0.9f;       ///< and of the legs
constexpr float kLastSeconds = 0.5f;  ///< of hyper mode, in which a charged ball goes by itself
constexpr float kComputerThrows = 7.5f;
constexpr float kFadeSeconds = 1;
constexpr float kLookDepth = -0.8f;  ///< the camera's step back for each unit of charge
constexpr std::array kArmSpread{0.3f, 0.7f};
// The charge gains one unit a second, so this comes after 6.4 s of holding the pose, before
// computers throw at 7.5 and the cap at 8.
constexpr float kFlingsOrbs = 6.4f;  ///< the charge at which the gathered orbs are flung away

}  // namespace

REGISTER_COMPONENT(SkillGenkidama);

void SkillGenkidama::ListFields(FieldList& fields) {
    SkillArmChargeAction::ListFields(fields);
    fields.Add("_color", _color);
    fields.Add("launchSpeed", launchSpeed);
    fields.Add("_throwAliveTime", _throwAliveTime);
    fields.Add("_lookPosition", _lookPosition);
    fields.Add("bulletGenkidanaPrefab", bulletGenkidanaPrefab);
    fields.Add("_light", _light);
}

void SkillGenkidama::OnCreate() {
    _state.Subscribe(this, &SkillGenkidama::OnChangeState);
    RegisterMessageHandler(&SkillGenkidama::RecvState, kMsgState, eSender::Owner);
}

void SkillGenkidama::OnStart() {
    SkillArmChargeAction::OnStart();
    StopEffect();
    const Ref<MaterialReplacer> colours = creatureBody->GetComponent<MaterialReplacer>();
    // Without colours the emitters keep their own, and the lookups below, which need at least one
    // entry, are skipped.
    if (_color.empty()) {
        return;
    }
    _currentColor = _color.front();
    if (colours) {
        // Wraps round when the creature's colour number exceeds the list: with three entries,
        // colour 4 takes entry 1.
        _currentColor = _color.at(colours->color() % std::ssize(_color));
        for (const Ref<ParticleEmitter>& effect : _chargeEffects) {
            effect->settings().color = _currentColor;
        }
        if (_light) {
            _light->SetColor(_currentColor);
        }
    }
}

/// The ball lies loose in the stage, so it is cleared away with the creature that made it, held or rolling.
void SkillGenkidama::OnDestroy() {
    if (currentBullet) {
        Destroy(currentBullet->object());
    }
}

Vector3 SkillGenkidama::EffectPos() const {
    const Vector3 claws = (arms[0]->lastBody()->position() + arms[1]->lastBody()->position()) / 2;
    return claws + Vector3::up * _chargeRatio;
}

bool SkillGenkidama::holdsPose() const {
    const ArmController& controller = *creatureBody->armController();
    const LegController& legs = *creatureBody->legController();
    const Ref<InputBase> input = creatureBody->Input();
    // Both arms and both legs must pass, and a body without input never holds the pose.
    return controller.GetArmRatio(0).y >= kArmsUp && controller.GetArmRatio(1).y >= kArmsUp &&
           legs.GetUpRatio(0) > kLegsUp && legs.GetUpRatio(1) > kLegsUp && !creatureBody->isLoserCounting() && input &&
           input->sideKamehame() == 0;
}

void SkillGenkidama::OnStep() {
    // Death freezes everything here: the charge, the state and the countdown of a throw stay as
    // they are.
    if (!creatureBody || creatureBody->isDead()) {
        return;
    }
    // Works on the state left by the previous step, so a pose taken up now starts to charge on the
    // next one.
    UpdateInState(state());

    // Comes before the hyper mode check because the throw itself ends hyper mode, and the ball
    // must still fly out its time.
    if (state() == eSTATE::THROW) {
        _time -= Time::delta();
        if (_time <= kFadeSeconds && currentBullet) {
            // The fade lasts one second, so the seconds left serve directly as the ratio: 0.4 s
            // left gives 0.4.
            currentBullet->SetFadeRatio(std::max(0.0f, _time));
        }
        if (_time <= 0) {
            // With the charge at zero, the next NORMAL step takes the branch that hides the ball
            // instead of draining it slowly.
            _chargeRatio = 0;
            SetState(eSTATE::NORMAL);
        }
        // Leaving here keeps the code below from dragging a thrown ball back above the claws.
        return;
    }
    if (!isHyperMode() || _hyper->consumed()) {
        SetState(eSTATE::NORMAL);
        return;
    }

    SetState(holdsPose() ? eSTATE::CHARGING : eSTATE::NORMAL);
    if (_lookPosition) {
        _lookPosition->SetPosition(EffectPos());
    }
    if (currentBullet) {
        if (const Ref<RigidBody> body = currentBullet->rigidbody()) {
            body->MoveTo(EffectPos());
        }
        currentBullet->SetScale(Vector3::one * bulletRadius());
        // Renewed on each step while the ball is held; after the throw this is no longer reached.
        currentBullet->KeepAlive();
    }
    // The state may already be NORMAL here, since a punch can break the pose. The throw therefore
    // asks for a visible ball and enough charge, not for CHARGING.
    const bool bothPunch = arms[0]->isPunching() && arms[1]->isPunching();
    if (currentBullet && currentBullet->object().activeSelf() && _chargeRatio > 1 &&
        (bothPunch || _hyper->leftTime() < kLastSeconds)) {
        SetState(eSTATE::THROW);
    }
}

void SkillGenkidama::UpdateInState(eSTATE state) {
    if (state == eSTATE::NORMAL) {
        if (_chargeRatio > 1 && isHyperMode()) {
            // Losing the pose drains the charge instead of clearing it, which leaves time to punch
            // or to raise the arms again. From a charge of 3 it takes one second to fall to 1,
            // where the ball is hidden and the charge drops to zero.
            _chargeRatio -= 2 * Time::delta();
        } else {
            if (currentBullet) {
                currentBullet->object().SetActive(false);
            }
            StopEffect();
            _chargeRatio = 0;
        }
    } else if (state == eSTATE::CHARGING) {
        const float before = _chargeRatio;
        _chargeRatio = std::min(_chargeRatio + Time::delta(), MAX_CHARGE);
        // Compares both sides of the step so that the sound plays only on the step that crosses 1.
        if (before < 1 && _chargeRatio >= 1) {
            EffectsManager::SoundEffect(seCharged, transform().position());
        }
        // A ball hidden by an earlier lapse is still referenced, so it is shown again below and no
        // second one is made.
        if (!currentBullet && _chargeRatio > 1 && bulletGenkidanaPrefab) {
            currentBullet = Instantiate(bulletGenkidanaPrefab, EffectPos(), Quaternion::identity);
            currentBullet->SetColor(_currentColor);
            currentBullet->object().SetActive(true);
        }
        if (currentBullet) {
            currentBullet->SetTeamId(teamId());
            currentBullet->object().SetActive(true);
            // The sounds and the straight-ahead aim of targetPos start from this transform, so it
            // moves along with the ball.
            transform().SetPosition(EffectPos());
            // This runs on every charging step; reactiveCharge is false here so that effects
            // already playing are not restarted.
            PlayEffect();
        }
        if (_chargeRatio > kFlingsOrbs) {
            ThrowBullets();
        }
        Gather();
    }
}

void SkillGenkidama::SearchBullets() {
    // Taken afresh at the start of each charge, so orbs that appear later are not gathered.
    _stageBullets.clear();
    for (const Ref<SceneObject>& tagged : Scenes::FindAllByTag("StageBullet")) {
        if (const Ref<Bullet> bullet = tagged->GetComponent<Bullet>()) {
            _stageBullets.push_back(bullet);
        }
    }
}

/// Each orb is drawn to a shell round the ball: pulled in from beyond it, pushed out from within.
void SkillGenkidama::Gather() const {
    constexpr float kShellRadius = 10;
    constexpr float kPull = 10;
    const Vector3 centre = EffectPos();
    for (const Ref<Bullet>& bullet : _stageBullets) {
        // An orb may have been destroyed since the search, so its reference is tested on every
        // step.
        const Ref<RigidBody> body = bullet ? bullet->rigidbody() : nullptr;
        if (!body) {
            continue;
        }
        const Vector3 at = bullet->transform().position();
        // For an orb 14 units from the centre this point lies 4 units inward, and for one at 6
        // units it lies 4 units outward. The push has the same strength at either distance.
        const Vector3 onShell = centre - (centre - at).normalized() * kShellRadius;
        body->AddForce((onShell - at).normalized() * kPull, Push::Acceleration);
    }
}

/// Once a charge: the gathered orbs fly off outwards as attacks of this side.
void SkillGenkidama::ThrowBullets() {
    constexpr float kFling = 2;
    const Vector3 centre = EffectPos();
    // The list is emptied as it is taken, so later steps above the threshold fling nothing and
    // Gather stops pulling. Bullets that are not floaters are just let go.
    for (const Ref<Bullet>& bullet : std::exchange(_stageBullets, {})) {
        if (const Ref<BulletFloater> orb = bullet.As<BulletFloater>()) {
            orb->Attack((orb->transform().position() - centre).normalized() * kFling, teamId());
        }
    }
}

void SkillGenkidama::Launch(Vector3 aim) {
    if (!currentBullet) {
        return;
    }
    currentBullet->object().SetActive(true);
    // Only the direction depends on the aim; the speed is launchSpeed however far away the target
    // is.
    currentBullet->SetVelocity((aim - EffectPos()).normalized() * launchSpeed);
}

void SkillGenkidama::OnChangeState(eSTATE state) {
    if (state == eSTATE::NORMAL) {
        Finish();
    } else if (state == eSTATE::CHARGING) {
        SearchBullets();
    } else if (state == eSTATE::THROW) {
        Consume();
        StopEffect();
        EffectsManager::SoundEffect(seLaunched, transform().position());
        Launch(targetPos() - Vector3::up * _chargeRatio);
        if (currentBullet && creatureBody) {
            const float enlarged = creatureBody->scaleSize();
            // A creature at scale 1.05 in a campaign above difficulty 0 throws a ball that cannot
            // be defended but does not expand; past 1.1 it does both. Outside the campaign only
            // the expansion applies.
            const bool isUnstoppable =
                enlarged > 1 && CampaignManager::isCampaign() && CampaignManager::difficulty() > 0;
            currentBullet->SetCanDefend(isUnstoppable ? AttackColi::eCanDefend::None : AttackColi::eCanDefend::Damage);
            currentBullet->SetExpand(enlarged > 1.1f);
        }
        _time = _throwAliveTime;
    }
}

void SkillGenkidama::SendState() {
    Log::Info("SendState:{0} {1:.2f}", state(), Time::now());
    MessageWriter writer = SendMessageStart(kMsgState);
    writer.WriteEnum(state());
    // These fields follow only a throw, and RecvState must read them in this same order.
    if (state() == eSTATE::THROW) {
        writer.WriteFloat(currentBullet ? currentBullet->transform().localScale().x : 0);
        writer.WriteVector3(targetPos());
        writer.WriteFloat(_chargeRatio);
    }
    SendMessageEnd(writer, eNetworkChannels::Reliable);
}

void SkillGenkidama::RecvState(MessageReader& reader) {
    const auto received = reader.ReadEnum<eSTATE>();
    if (isLocal()) {
        return;
    }
    _state.Set(received);
    Log::Info("RecvState:{0} {1:.2f}", state(), Time::now());
    if (received != eSTATE::THROW) {
        return;
    }
    reader.ReadFloat();  // the owner's ball size, which follows from the charge
    const Vector3 target = reader.ReadBoundedVector3();
    // Clamped to the range a local charge can reach, so a received value cannot make a ball larger
    // than 16.
    _chargeRatio = std::clamp(reader.ReadFloat(), 0.0f, MAX_CHARGE);
    if (currentBullet) {
        currentBullet->SetScale(Vector3::one * bulletRadius());
        // Setting the state has already launched the ball at this peer's own target with its own
        // charge. This second launch replaces that velocity, using the owner's target and charge.
        Launch(target);
    }
}

bool SkillGenkidama::AiArmVerocityRatio(Vector3& ratio, int right, Vector3 curretPosRetio) {
    if (state() == eSTATE::THROW) {
        return false;
    }
    // Steers each arm sideways to its own place and always fully upwards: the arm with 0.3 that
    // stands at 0.1 gets 0.2. During a throw the method returns false and leaves the ratio
    // untouched.
    ratio = {kArmSpread.at(right) - curretPosRetio.x, 1, 0};
    return true;
}

bool SkillGenkidama::AiCrawTrigger(bool& trigger, int /*right*/) {
    if (state() == eSTATE::THROW) {
        return false;
    }
    trigger = false;
    return true;
}

bool SkillGenkidama::AiIsPunching(bool& punching, int /*right*/) {
    const bool isOnTouch = UITouchToStick::isExists() && TouchPlayer() == creatureBody;
    if (!isOnTouch) {
        // The computer holds out for more than 7.5 of the 8 units, so the orbs have been flung
        // before it throws.
        punching = _chargeRatio > kComputerThrows;
        return true;
    }
    // Fingers throw a charged ball with the skill button, or with punches of their own.
    if (_chargeRatio > 1 && UITouchToStick::Instance()->skillTaped()) {
        punching = true;
        return true;
    }
    // Nothing is overridden here, so the player's own punches count.
    return false;
}

bool SkillGenkidama::AiForceRatio(Vector3& force) {
    if (!isHyperMode() || state() == eSTATE::THROW) {
        return false;
    }
    // Keeps the creature in place for all of hyper mode up to the throw, even before the pose is
    // taken.
    force = Vector3::zero;
    return true;
}

bool SkillGenkidama::AiDash(bool& dash, bool& /*jump*/) {
    if (!isHyperMode()) {
        return false;
    }
    // Unlike the movement above, this does not look at the state, and the jump is left as it was.
    dash = false;
    return true;
}

void SkillGenkidama::ModifyLookPosition(Vector3& position, float& additiveZ) {
    // Looks up at the ball only while it is charging; a thrown one is no longer above the claws.
    if (state() == eSTATE::CHARGING && currentBullet) {
        position.y += _chargeRatio;
    }
    if (state() != eSTATE::NORMAL) {
        // A charge of 5 gives -4. The charge stays unchanged during a throw, so the camera keeps
        // its distance until the ball is gone.
        additiveZ = _chargeRatio * kLookDepth;
    }
}

}  // namespace zentrox
