#pragma once

#include "creatures/creature_type.h"
#include "engine/assets/asset.h"
#include "framework/save/unlock_features.h"
#include "gadgets/gadget_type.h"

namespace zentrox {

/// One campaign level: its enemies, and what clearing it unlocks.
// TODO(campaign): the scene, the waves, the enemies' parameters and the difficulty scaling.
class LevelSpawnData : public DataAsset {
public:
    /// One enemy.
    class SpawnData {
    public:
        eCreatureType creature() const { return _creature; }
        const std::vector<eGadgetType>& gadgets() const { return _gadgets; }

        void ListFields(FieldList& fields) {
            fields.Add("_creature", _creature);
            fields.Add("_gadgets", _gadgets);
        }

    private:
        eCreatureType _creature{};
        std::vector<eGadgetType> _gadgets;  ///< the left hand's first
    };

    eUnlockFeatures unlockFeatures() const { return _unlockFeatures; }
    /// Besides those that the enemies carry.
    const std::vector<eGadgetType>& unlockGadgets() const { return _unlockGadgets; }

    std::vector<SpawnData> spawnData;

protected:
    void ListFields(FieldList& fields) override {
        fields.Add("_unlockFeatures", _unlockFeatures);
        fields.Add("_unlockGadgets", _unlockGadgets);
        fields.Add("spawnData", spawnData);
    }

private:
    eUnlockFeatures _unlockFeatures{};
    std::vector<eGadgetType> _unlockGadgets;
};

}  // namespace zentrox
