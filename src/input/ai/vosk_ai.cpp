/*
 * Chooses a computer fighter's target, skill and fighting distances. Each physics step OnStep
 * picks the target; OnFrame then passes it on, moves the state forward, decides the arms and
 * requests navigation rays, which CollectNaviRay handles in the late update. The OnFrame part is
 * skipped for a player's creature, whose target is still chosen. SetSkills fixes a base skill, and
 * the range methods build on it through activeSkill.
 */
#include "input/ai/vosk_ai.h"

#include "battle/battle_manager.h"
#include "battle/cameras/battle_camera.h"
#include "battle/campaign/campaign_manager.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/parameter_holder.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/navigation/navigation_agent.h"
#include "engine/physics/rigid_body.h"
#include "framework/dispatch/final_update_manager.h"
#include "gadgets/gadget.h"
#include "gadgets/skills/skill_interface.h"
#include "input/player/input_player.h"

namespace zentrox {

namespace {

/// The skills that the computer makes the best use of come first.
constexpr std::array kPreferredSkills{eSkills::HYPER,   eSkills::DAMA,   eSkills::HAMEHA,
                                      eSkills::ENCHANT, eSkills::COPTER, eSkills::KAIOH};

}  // namespace

REGISTER_COMPONENT(VoskAi);

void VoskAi::ListFields(FieldList& fields) {
    fields.Add("m_Sensors", m_Sensors);
    fields.Add("m_scissorSensors", m_scissorSensors);
    fields.Add("_navimeshAgent", _navimeshAgent);
    fields.Add("_flags", _flags);
    fields.Add("aiLevel", _aiLevel);
    fields.Add("struggleCount", _struggleCount);
    fields.Add("_pendulumTime", _pendulumTime);
}

void VoskAi::OnCreate() {
    _myBody = GetComponent<CreatureBody>();
    _params = GetComponent<ParameterHolder>();
    _armController = GetComponent<ArmController>();
    _bodyCtrl = GetComponent<BodyController>();
    _rigid = GetComponent<RigidBody>();
}

void VoskAi::OnEnable() {
    if (FinalUpdateManager::isExists()) {
        FinalUpdateManager::Instance()->lateUpdate.Subscribe(this, &VoskAi::CollectNaviRay);
    }
}

void VoskAi::OnDisable() {
    // Undoes the subscription of OnEnable, so that the manager does not call a disabled component.
    if (FinalUpdateManager::isExists()) {
        FinalUpdateManager::Instance()->lateUpdate.Unsubscribe(this, &VoskAi::CollectNaviRay);
    }
}

void VoskAi::OnStart() {
    _input = GetComponent<InputBase>();
    _camera = GetComponentInChildren<IBattleCamera>();
    // A camera that the input already has is kept.
    if (_camera && _input && !_input->battleCamera()) {
        _input->SetBattleCamera(_camera);
    }

    _sideWalkerCache = _params->parametor()._sideWalker;
    // Range grows with the square root of the size: a creature of scale 4 gets twice the range,
    // not four times.
    _aiRangeCache = _params->parametor().aiRange() * std::sqrt(_params->scaleSize());
    for (int index = 0; index < kArmCount; ++index) {
        if (const Ref<Gadget> gadget = GetGadget(index)) {
            _arms[index].firstGadget = gadget;
        }
    }
}

void VoskAi::OnStep() {
    // Being hurt counts as well as landing, so a creature struck before it touches down also gets
    // the flag. Nothing here clears it again.
    if (!HasStateFlag(AI_STATE_FLAGS::FIRST_GROUND) && (_myBody->isOnGround() || _myBody->isDamaged())) {
        _stateFlags |= AI_STATE_FLAGS::FIRST_GROUND;
    }
    _targetBody = calcTargetBody();
    _targetBodyExist = static_cast<bool>(_targetBody);
}

void VoskAi::OnFrame() {
    if (!BattleManager::isExists() || isPlayer()) {
        return;
    }
    _currentTarget.SetBody(_targetBody, *_myBody);

    // A lift is marked during a physics step and lasts only until here.
    if (_state == eSTATE::LIFT_UP && HasAiFlag(AI_FLAGS::JumpLiftup) && shouldDashUp() && shouldDashStamina()) {
        _dashExecute = true;
    }
    _state = _nextState;

    DecideArmStates();
    RequestNaviRay();
}

eTEAM_ID VoskAi::teamId() const { return _params ? _params->teamId() : eTEAM_ID::UNDEF; }

bool VoskAi::isPlayer() const { return static_cast<bool>(_input.As<InputPlayer>()); }

bool VoskAi::isHyper() const { return _myBody->isHyper(); }

// Riding overrides the kind's sideways walk, since the mount's movement counts then.
bool VoskAi::sideWalker() const { return _sideWalkerCache && !_myBody->isRideon(); }

bool VoskAi::hasAnyGadget() const { return settings(0).handledGadget() || settings(1).handledGadget(); }

Vector3 VoskAi::centerPosition() const { return _myBody->centerPos(); }

ArmSettings& VoskAi::settings(int index) const { return _armController->armSettings(index); }

Ref<Gadget> VoskAi::GetGadget(int index) const { return _armController->GetGadget(index); }

// A single frozen axis is enough to count as rooted.
bool VoskAi::isRooted() const { return _rigid->frozenAxes() != FrozenAxes::None; }

void VoskAi::SetSkills(const Skills& skills) {
    _skillSetuped = true;
    _skills = skills;

    const auto isUsable = [&](eSkills kind) {
        // The hands are looked at when the skills are set, so COPTER is passed over if they are
        // empty at that moment.
        return skills.contains(kind) && (kind != eSkills::HYPER || !CampaignManager::isCampaign()) &&
               (kind != eSkills::COPTER || hasAnyGadget());
    };
    if (const auto preferred = std::ranges::find_if(kPreferredSkills, isUsable); preferred != kPreferredSkills.end()) {
        _baseSkill = skills.at(*preferred);
    } else {
        // The fallback takes the last entry without the tests above. A campaign creature whose one
        // skill is HYPER therefore still gets it, and an empty set gives null.
        _baseSkill = skills.empty() ? nullptr : skills.rbegin()->second;
    }
}

Ref<ISkill> VoskAi::GetSkill(eSkills kind) const {
    const auto found = _skills.find(kind);
    return found == _skills.end() ? nullptr : found->second;
}

Ref<ISkill> VoskAi::activeSkill() const {
    // While riding, ENCHANT takes the place of the base skill if the creature has it; otherwise
    // the base skill stands.
    const Ref<ISkill> ridersSkill = _myBody->isRideon() ? GetSkill(eSkills::ENCHANT) : nullptr;
    return ridersSkill ? ridersSkill : _baseSkill;
}

Ref<ISkill> VoskAi::hyperSkill() const { return isHyper() ? activeSkill() : nullptr; }

float VoskAi::GetAttackRange(int index, float gadofs) const {
    float range = settings(index).armLength() * _params->parametor()._armAttackLengthRatio;
    if (const Ref<Gadget> gadget = GetGadget(index)) {
        // The sum is held at zero or more, so a gadget does not shorten the arm's own reach. A
        // range of 1 with an offset of -3 adds 0, not -2.
        range += std::max(gadget->Range() + gadofs, 0.0f);
    }
    if (const Ref<ISkill> skill = activeSkill()) {
        // The skill changes `range` in place, and does so last, so it works on the sum of arm and
        // gadget.
        skill->AiModifyRange(range);
    }
    return range;
}

float VoskAi::attackRange() const {
    float range = fightingRange();
    for (int index = 0; index < kArmCount; ++index) {
        if (CanPunch(index)) {
            // Half of an arm's reach counts, and only if it exceeds the distance so far. With a
            // fighting range of 3, an arm reaching 10 raises the result to 5, while one reaching 4
            // leaves it at 3.
            range = std::max(range, GetAttackRange(index) / 2);
        }
    }
    return range;
}

float VoskAi::punchingInterval() const {
    const auto level = static_cast<float>(_aiLevel);
    // Splitting at zero avoids a division by zero and lets low levels slow down steadily. Level -2
    // waits 2 longer than the base interval, levels 0 and 1 wait exactly that long, and level 2
    // waits half of it.
    return _aiLevel <= 0 ? PUNCHING_INTERVAL - level : PUNCHING_INTERVAL / level;
}

}  // namespace zentrox
