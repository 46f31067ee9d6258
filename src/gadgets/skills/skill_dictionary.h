#pragma once

#include <vector>

#include "engine/scene/routine.h"
#include "framework/assets/asset_info.h"
#include "framework/singletons/singleton_scriptable_object_ab.h"
#include "gadgets/skills/skill_type.h"

namespace zentrox {

class PlayerInfo;

/// The catalogue of skills. A skill without a row is not available.
class SkillDictionary : public SingletonScriptableObjectAB<SkillDictionary> {
public:
    /// Names the template whose root carries the skill's component.
    struct SkillInfo : AssetInfo {
        void ListFields(FieldList& fields);

        eSkills skill = eSkills::None;
    };

    static std::string GetSkillName(eSkills skill) { return GetSkillName(EnumName(skill)); }
    /// These two take the name of an `eSkills`. The description fits the device that is in use.
    static std::string GetSkillName(const std::string& skill);
    static std::string GetSkillDesc(const std::string& skill);

    /// Null when there is no row.
    const SkillInfo* GetSkillInfo(eSkills skill) const;

    /// Gives a new creature hyper mode and its skills, which takes some frames. Run it on something that outlives the
    /// creature.
    Routine SetupSkills(Ref<SceneObject> go, eSkillFlags flags, const PlayerInfo& plinfo) const;

protected:
    void ListFields(FieldList& fields) override { fields.Add("_skills", _skills); }

private:
    Routine Equip(Ref<SceneObject> creature, eSkillFlags flags, float hyperModeMultiply) const;

    std::vector<SkillInfo> _skills;
};

}  // namespace zentrox
