#pragma once

#include "creatures/creature_type.h"
#include "framework/assets/asset_info.h"
#include "framework/settings/available_type.h"
#include "framework/singletons/singleton_scriptable_object_ab.h"

namespace zentrox {

/// The catalogue of creature kinds, in the order of the menus.
// TODO(creatures): the tuning records, view templates, prices and the versus rules.
class CreatureDictionary : public SingletonScriptableObjectAB<CreatureDictionary> {
public:
    class CreatureInfo : public AssetInfo {
    public:
        eCreatureType pcType() const { return _type; }
        bool SpOnly() const { return _spOnly; }
        bool isAvailable() const;
        bool userAvailable() const;

        void ListFields(FieldList& fields);

    private:
        eCreatureType _type{};
        eAvailableType _available = eAvailableType::All;
        eAvailableType _userAvailable = eAvailableType::None;  ///< `None` follows `_available`
        bool _spOnly = false;
    };

    int creatureCount() const { return static_cast<int>(_creatureInfos.size()); }
    /// Null for a kind that is not listed.
    const CreatureInfo* GetCreatureInfo(eCreatureType type) const;
    const CreatureInfo* GetCreatureInfoByIndex(int index) const { return &_creatureInfos.at(index); }
    // TODO(creatures): the name of the kind's tuning record.
    std::string GetCreatureName(eCreatureType /*type*/) const { return {}; }

    /// Versus offers the kind without its being unlocked.
    bool SpecialVersusAvailable(eCreatureType type) const { return HasFlag(_versusAvailableCreature, FlagOf(type)); }
    /// One draw for a random unlock. Null when the kind drawn cannot be won that way.
    const CreatureInfo* GetCreatureInfoRandomUser() const;

    void UnloadCheck() const;

protected:
    void ListFields(FieldList& fields) override;

private:
    std::vector<CreatureInfo> _creatureInfos;
    eCreatureFlag _versusAvailableCreature{};
};

}  // namespace zentrox
