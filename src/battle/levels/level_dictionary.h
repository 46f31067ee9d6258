#pragma once

#include "creatures/tuning/unit_param_obj.h"
#include "framework/singletons/singleton_scriptable_object_ab.h"

namespace zentrox {

/// The catalogue of the campaign, and of the computer's opponents in versus.
// TODO(campaign): the stages and their levels.
class LevelDictionary : public SingletonScriptableObjectAB<LevelDictionary> {
public:
    /// From the weakest opponent to the strongest. Human players get the first one's growth values.
    const std::vector<AssetRef<UnitParamObj>>& versusParams() const { return _versusParams; }
    /// Starts a campaign level; stage 0 is the ring.
    void LoadLevel(int /*stage*/, int /*level*/, int /*tips*/) const {}

    static inline bool isExhibition = false;

protected:
    void ListFields(FieldList& fields) override { fields.Add("versusParams", _versusParams); }

private:
    std::vector<AssetRef<UnitParamObj>> _versusParams;
};

}  // namespace zentrox
