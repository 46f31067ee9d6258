/*
 * Drives the burst through one state value: InvokeSkill sets it, the state's subscriber does the
 * one-off work of each change, and OnStep and OnFrame measure the time since that change to grow
 * and then fade the shell. Input is read on the owner alone; peers receive the state and the
 * burst's strength by message and time the same growth and fade themselves. One shell and one
 * material serve every burst, so each burst first undoes what the last one left.
 */
#include "gadgets/skills/skill_assault_armor.h"

#include "battle/effects/effects_manager.h"
#include "creatures/attacks/attack_coli.h"
#include "engine/physics/joint.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "framework/physics/layer_util.h"
#include "input/input_base.h"

namespace zentrox {
namespace {

constexpr float _attackTime = 1.5f;  ///< seconds for which a full burst grows
constexpr float kFadeSeconds = 0.5f;
constexpr float kHoldSeconds = 0.5f;
constexpr const char* rimColor = "_RimColor";

}  // namespace

REGISTER_COMPONENT(SkillAssaultArmor);

void SkillAssaultArmor::ListFields(FieldList& fields) {
    fields.Add("_attackColi", _attackColi);
    fields.Add("_meshRenderer", _meshRenderer);
    fields.Add("_explSound", _explSound);
    fields.Add("_scalePerTime", _scalePerTime);
}

void SkillAssaultArmor::OnCreate() {
    _material = _meshRenderer->material();
    _defaultColor = _material->GetColor(rimColor);
    _state.Subscribe(this, &SkillAssaultArmor::OnChangeState);
    RegisterMessageHandler(&SkillAssaultArmor::RecvState, kMsgState, eSender::Owner);
}

void SkillAssaultArmor::OnStart() {
    Skill::OnStart();
    _attackColi->object().SetActive(false);
}

void SkillAssaultArmor::OnStep() {
    if (isLocal() && isHyperMode()) {
        WatchHyperMode();
    } else if (isLocal()) {
        WatchHeldButton();
    }

    if (state() == eSTATE::After) {
        Fade();
    }
    UpdateScale();
}

void SkillAssaultArmor::WatchHyperMode() {
    // The press that entered hyper mode must not also end it.
    constexpr float kDeafSeconds = 1;
    // Counts from the entry into hyper mode, because WatchHeldButton zeroes it on each local step
    // outside that mode.
    _hyperTime += Time::delta();
    const Ref<InputBase> input = creatureBody->Input();
    const bool isAskedFor = _hyperTime > kDeafSeconds && input && input->hyperMode();
    if (!_hyper->consumed() && (isAskedFor || _hyperTime > HyperMode::defaultLength)) {
        InvokeSkill(1);
    }
}

void SkillAssaultArmor::WatchHeldButton() {
    _hyperTime = 0;
    if (state() != eSTATE::Default || !_hyper) {
        return;
    }
    const Ref<InputBase> input = creatureBody->Input();
    // Letting go for a single step starts the count again, so the hold must be unbroken.
    _pushTimer = input && input->stayHyper() ? _pushTimer + Time::delta() : 0;
    if (_pushTimer > kHoldSeconds && _hyper->hyperRatio() > AssaultHyperRatio) {
        _pushTimer = 0;
        InvokeSkill(_hyper->hyperRatio());
    }
}

float SkillAssaultArmor::pushHyperRatio() const {
    return _hyper && _hyper->hyperRatio() > AssaultHyperRatio ? Clamp01(_pushTimer / kHoldSeconds) : 0;
}

void SkillAssaultArmor::InvokeSkill(float ratio) {
    // The root favours small gauges: 0.49 gives 0.7, so the shell grows for 1.05 s instead of 1.5
    // s. It is stored before the state changes because both the growth and the message read it.
    _invokeRatio = std::sqrt(Clamp01(ratio));
    SetState(eSTATE::Invoked);
}

void SkillAssaultArmor::OnChangeState(eSTATE state) {
    _stateChangeTime = Time::now();
    _hyperTime = 0;
    if (state == eSTATE::Invoked) {
        Burst();
    } else if (state == eSTATE::Default) {
        _attackColi->object().SetActive(false);
        Finish();
    }
}

void SkillAssaultArmor::Burst() {
    Consume();
    EffectsManager::SoundEffect(_explSound, transform().position());
    // The last fade lowered the rim's alpha on this same material.
    _material->SetColor(rimColor, _defaultColor);

    SceneObject& shell = _attackColi->object();
    shell.transform().SetLocalScale(Vector3::one);
    // The shell is centred on its parent before the joint ties it to the body.
    shell.transform().SetLocalPose(Vector3::zero, Quaternion::identity);
    shell.SetLayer(teamId() == eTEAM_ID::P0 ? Layer::kP0Explosion : Layer::kP1Explosion);
    shell.SetActive(true);
    shell.GetComponent<FixedJoint>()->SetConnectedBody(creatureBody->mainRigidbody());
    _attackColi->SetTeamId(teamId());
}

void SkillAssaultArmor::UpdateScale() {
    if (state() != eSTATE::Invoked) {
        return;
    }
    if (timeAfterChangeState() > _invokeRatio * _attackTime) {
        SetState(eSTATE::After);
    } else {
        // With the default speed of 12, a full burst ends near 19 times its starting size, and one
        // of strength 0.7 near 13.6 times.
        _attackColi->transform().SetLocalScale(Vector3::one * (1 + timeAfterChangeState() * _scalePerTime));
    }
}

void SkillAssaultArmor::Fade() {
    const float alpha = 1 - timeAfterChangeState() / kFadeSeconds;
    if (alpha <= 0) {
        SetState(eSTATE::Default);
    } else {
        _material->SetColor(rimColor, _defaultColor.WithAlpha(alpha));
    }
}

void SkillAssaultArmor::SendState() {
    Log::Info("SendState:{0}", state());
    MessageWriter writer = SendMessageStart(kMsgState);
    writer.WriteEnum(state());
    writer.WriteFloat(_invokeRatio);
    SendMessageEnd(writer, eNetworkChannels::Reliable);
}

void SkillAssaultArmor::RecvState(MessageReader& reader) {
    const auto received = reader.ReadEnum<eSTATE>();
    // The root has been taken by the sender, so the value is used as it comes, only clamped.
    _invokeRatio = Clamp01(reader.ReadFloat());
    // Burst needs the body that OnStart finds, so a state that arrives earlier is dropped.
    if (creatureBody) {
        _state.Set(received);
    }
}

}  // namespace zentrox
