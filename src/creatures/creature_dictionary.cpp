#include "creatures/creature_dictionary.h"

#include "engine/core/math/random.h"
#include "framework/settings/vosk_game_system.h"

namespace zentrox {

bool CreatureDictionary::CreatureInfo::isAvailable() const { return VoskGameSystem::isAvailable(_available); }

bool CreatureDictionary::CreatureInfo::userAvailable() const {
    return _type != eCreatureType::None && isAvailable() &&
           (_userAvailable == eAvailableType::None || VoskGameSystem::isAvailable(_userAvailable));
}

void CreatureDictionary::CreatureInfo::ListFields(FieldList& fields) {
    AssetInfo::ListFields(fields);
    fields.Add("_type", _type);
    fields.Add("_available", _available);
    fields.Add("_userAvailable", _userAvailable);
    fields.Add("_spOnly", _spOnly);
}

void CreatureDictionary::ListFields(FieldList& fields) {
    fields.Add("_creatureInfos", _creatureInfos);
    fields.Add("_versusAvailableCreature", _versusAvailableCreature);
}

const CreatureDictionary::CreatureInfo* CreatureDictionary::GetCreatureInfo(eCreatureType type) const {
    const auto info = std::ranges::find(_creatureInfos, type, &CreatureInfo::pcType);
    return info == _creatureInfos.end() ? nullptr : &*info;
}

const CreatureDictionary::CreatureInfo* CreatureDictionary::GetCreatureInfoRandomUser() const {
    if (_creatureInfos.empty()) {
        return nullptr;
    }
    const CreatureInfo& info = _creatureInfos[Random().Range(0, creatureCount())];
    return info.userAvailable() && !info.SpOnly() && !SpecialVersusAvailable(info.pcType()) ? &info : nullptr;
}

void CreatureDictionary::UnloadCheck() const { std::ranges::for_each(_creatureInfos, &AssetInfo::ChackUnload); }

}  // namespace zentrox
