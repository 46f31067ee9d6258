/*
 * Looks up skills by id, gives their localized texts, and equips a creature with hyper mode and
 * the skills its flags allow. Equipping is a coroutine that waits for one asset at a time, so the
 * creature may vanish between steps. Hyper mode is added first and told to wait; the skills are
 * collected, handed to the AI and registered for the network together, and only then is hyper mode
 * released.
 */
#include "gadgets/skills/skill_dictionary.h"

#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/body/hyper_mode.h"
#include "framework/assets/asset_bundle_unloader.h"
#include "framework/localization/localization.h"
#include "framework/match/player_info.h"
#include "gadgets/skills/skill_interface.h"
#include "input/ai/vosk_ai.h"
#include "input/control_manager.h"
#include "net/network_platform_identity.h"
#include "touch/glyphs/button_strings.h"

namespace zentrox {
namespace {

/// Peers address behaviours by their place in the list: hyper mode comes first, then the skills by their ids.
void AddToIdentity(const SceneObject& creature, Ref<INetworkPlatformBehaviour> behaviour) {
    if (const Ref<NetworkPlatformIdentity> identity = creature.GetComponent<NetworkPlatformIdentity>()) {
        identity->AddBehaviour(behaviour);
    }
}

Ref<HyperMode> AddHyperMode(SceneObject& creature, float hyperModeMultiply) {
    const Ref<HyperMode> hyper = creature.AddComponent<HyperMode>();
    hyper->SetAwaitsSkills(true);
    AddToIdentity(creature, hyper);

    // The multiplier comes from saves and peers.
    const float perDamage = 1 / hyperModeMultiply;
    // A multiplier of 2 gives 0.5. Zero, negative and NaN multipliers fail the test and fall back
    // to 1.
    hyper->SetDamageMultiPlyer(std::isnormal(perDamage) && perDamage > 0 ? perDamage : 1);
    return hyper;
}

}  // namespace

void SkillDictionary::SkillInfo::ListFields(FieldList& fields) {
    AssetInfo::ListFields(fields);
    fields.Add("skill", skill);
}

std::string SkillDictionary::GetSkillName(const std::string& skill) { return Localization::Get("SKL_" + skill); }

std::string SkillDictionary::GetSkillDesc(const std::string& skill) {
    const std::string key = "SKLD_" + skill;
    if (ControlManager::controlDevice() == eControlDevice::Touch) {
        // A touch text is optional: when the "_M" key yields nothing, the common text below is
        // used.
        if (std::string forTouch = Localization::Get(key + "_M"); !forTouch.empty()) {
            return forTouch;
        }
    }
    return ButtonStrings::GetButtonStringRemaped(Localization::Get(key));
}

const SkillDictionary::SkillInfo* SkillDictionary::GetSkillInfo(eSkills skill) const {
    // If two rows share a skill, the first one wins. The result points into _skills, so it must
    // not be kept across a change to that list.
    const auto found = std::ranges::find(_skills, skill, &SkillInfo::skill);
    return found == _skills.end() ? nullptr : &*found;
}

Routine SkillDictionary::SetupSkills(Ref<SceneObject> go, eSkillFlags flags, const PlayerInfo& plinfo) const {
    // The player info is read here and Equip takes the multiplier by value, so the reference need
    // not outlive this call.
    return plinfo.hasHyperMode() ? Equip(go, flags, plinfo.hyperModeMultiply) : Routine{};
}

Routine SkillDictionary::Equip(Ref<SceneObject> creature, eSkillFlags flags, float hyperModeMultiply) const {
    const Ref<HyperMode> hyper = AddHyperMode(*creature, hyperModeMultiply);

    VoskAi::Skills skills;
    for (const eSkills type : EnumValues<eSkills>()) {
        const SkillInfo* row = HasFlag(flags & eSkillFlags::All, FlagOf(type)) ? GetSkillInfo(type) : nullptr;
        if (!row) {
            continue;
        }
        co_await row->Load();
        // The creature can be destroyed during the load. No instance will take over the asset
        // then, so it is released here.
        if (!creature) {
            row->Unload();
            co_return;
        }

        const Ref<SceneObject> instance = Instantiate(row->asset(), creature->transform());
        instance->AddComponent<AssetBundleUnloaderInfo>()->SetAssetInfo(row->handle());
        if (const Ref<ISkill> skill = instance->GetComponent<ISkill>()) {
            skill->SetSkillType(type);
            skills.emplace(type, skill);
        }
    }

    if (!skills.empty()) {
        creature->GetComponent<VoskAi>()->SetSkills(skills);
    }
    // Registered only after the last load, with no wait in between, so load times cannot affect
    // the order.
    for (const auto& [type, skill] : skills) {
        AddToIdentity(*creature, skill.As<INetworkPlatformBehaviour>());
    }
    hyper->SetAwaitsSkills(false);
    if (const Ref<BodyController> posture = creature->GetComponent<BodyController>()) {
        posture->AfterSetupSkill();
    }
}

}  // namespace zentrox
