#pragma once

#include <optional>

#include "creatures/creature_type.h"
#include "engine/ui/sprite.h"
#include "framework/assets/asset_info.h"
#include "framework/settings/available_type.h"
#include "framework/singletons/singleton_scriptable_object_ab.h"

namespace zentrox {

class PCParameter;
struct UnitParamForSave;

/// The catalogue of creatures, in the order of the menus.
class CreatureDictionary : public SingletonScriptableObjectAB<CreatureDictionary> {
public:
    /// One kind: its templates, tuning, icon and price, and who may use it.
    class CreatureInfo {
    public:
        void ListFields(FieldList& fields);

        eCreatureType pcType() const { return _type; }
        /// In the current language.
        std::string Name() const;
        const Sprite& iconSprite() const { return _iconSprite; }
        /// The catalogue's own tuning record, and the one in force under the battle regulation.
        const AssetRef<PCParameter>& parameter() const { return _parameter; }
        AssetRef<PCParameter> playerParam() const;

        int Price() const { return _price; }
        int SpPrice() const;
        std::string itemID() const;
        /// Sold only for the premium currency: always, or until it has been unlocked.
        bool SpOnly() const { return _spOnly; }
        bool SpOnlyOnBuy() const { return _spOnly || !isShopAvailable(); }

        /// Part of this edition at all.
        bool isAvailable() const;
        bool userAvailable() const;
        bool isShopAvailable() const;
        bool isShownInShop() const;
        bool versusAvailable() const;

        const std::string& assetBundleName() const { return _assetBundle.empty() ? _assetName : _assetBundle; }
        /// The templates for battle and for the menus. Each is empty until loaded.
        Ref<SceneObject> asset() const { return normalAsset->asset(); }
        Ref<SceneObject> assetForView() const { return viewAsset->asset(); }
        Routine Load() const { return normalAsset->Load(assetBundleName(), _assetName); }
        Routine LoadView() const { return viewAsset->Load(assetBundleName(), _assetName + "_view"); }
        void Unload() const { normalAsset->Unload(); }
        void UnloadView() const { viewAsset->Unload(); }
        void UnloadAll() const;
        void CheckUnload() const;

        std::shared_ptr<AssetBundleAsset> normalAsset = std::make_shared<AssetBundleAsset>();
        std::shared_ptr<AssetBundleAsset> viewAsset = std::make_shared<AssetBundleAsset>();

    private:
        std::string _assetName;
        eCreatureType _type = eCreatureType::None;
        eAvailableType _available = eAvailableType::All;
        eAvailableType _userAvailable = eAvailableType::None;  ///< `None` follows `_available`
        std::string _assetBundle;
        AssetRef<PCParameter> _parameter;
        Sprite _iconSprite;
        int _price = 0;  ///< souls
        bool _spOnly = false;
    };

    const std::vector<CreatureInfo>& creatureInfos() const { return _creatureInfos; }
    int creatureCount() const { return static_cast<int>(_creatureInfos.size()); }
    const CreatureInfo& GetCreatureInfoByIndex(int index) const { return _creatureInfos.at(index); }
    /// These answer null, -1 or an empty text for what is not listed.
    const CreatureInfo* GetCreatureInfo(eCreatureType type) const;
    const CreatureInfo* GetCreatureInfoByNameKey(std::string_view key) const;
    int GetCreatureTypeIndex(eCreatureType type) const;
    std::string GetCreatureName(eCreatureType type) const;

    /// Open in versus from the start.
    bool SpecialVersusAvailable(eCreatureType type) const { return HasFlag(_versusAvailableCreature, FlagOf(type)); }
    /// The next kind, forward or back, that is open in versus; `type` itself when none is.
    eCreatureType NextCreature(eCreatureType type, int step) const;
    /// One draw for a kind to unlock. Null when the draw gave one that cannot be.
    const CreatureInfo* GetCreatureInfoRandomUser() const;
    std::vector<UnitParamForSave> GetVersusAvailableCreatures() const;
    static eCreatureType ItemIdToType(std::string_view itemId);

    /// Takes hold of every kind's bundle, one a frame, and more slowly while the player is busy.
    Routine LoadAvailable() const;
    void UnloadAll() const;
    void UnloadCheck() const;

protected:
    void ListFields(FieldList& fields) override;
    void OnLoad() override;

private:
    std::vector<CreatureInfo> _creatureInfos;
    eCreatureFlag _versusAvailableCreature{};
};

}  // namespace zentrox
