#pragma once

#include "framework/assets/asset_info.h"
#include "framework/singletons/singleton_scriptable_object_ab.h"
#include "gadgets/skills/skill_type.h"

namespace zentrox {

class PlayerInfo;

/// The catalogue of the skills' templates.
// TODO(gadgets): the look-ups, the texts, and equipping a creature with its skills.
class SkillDictionary : public SingletonScriptableObjectAB<SkillDictionary> {
public:
    struct SkillInfo : AssetInfo {
        void ListFields(FieldList& fields) {
            AssetInfo::ListFields(fields);
            fields.Add("skill", skill);
        }

        eSkills skill = eSkills::None;
    };

    Routine SetupSkills(Ref<SceneObject> /*go*/, eSkillFlags /*flags*/, const PlayerInfo& /*plinfo*/) const {
        return {};
    }

protected:
    void ListFields(FieldList& fields) override { fields.Add("_skills", _skills); }

private:
    std::vector<SkillInfo> _skills;
};

}  // namespace zentrox
