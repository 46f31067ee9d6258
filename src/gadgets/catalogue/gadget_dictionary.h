#pragma once

#include <map>
#include <vector>

#include "engine/scene/routine.h"
#include "engine/ui/sprite.h"
#include "framework/assets/asset_info.h"
#include "framework/settings/available_type.h"
#include "framework/singletons/singleton_scriptable_object_ab.h"
#include "gadgets/catalogue/gadget_parameter.h"

namespace zentrox {

struct GadgetParamForSave;

/// The catalogue of gadgets, in the order of the menus. It always has a row for `None`.
class GadgetDictionary : public SingletonScriptableObjectAB<GadgetDictionary> {
public:
    /// One kind: its template, tuning, name, price, and who may use it.
    class GadgetInfo : public AssetInfo {
    public:
        eGadgetType gadgetType() const { return _gadgetType; }
        std::string GetName() const;

        /// The record in force: a regulation's, or else the row's own.
        AssetRef<GadgetParameter> parameter() const;
        /// No regulation changes these two.
        eGadgetCategory gadgetCategory() const { return _parameter->_gadgetCategory; }
        bool isTwoHand() const { return _parameter->_twoHand; }

        /// In souls.
        int Price() const { return _price; }
        /// In the premium currency; -1 when the account service lists none.
        int SpPrice() const;
        std::string itemId() const;
        bool SpOnly() const { return _spOnly; }
        bool SpOnlyOnBuy() const { return !isShopAvailable() || _spOnly; }

        bool isAvailable() const;
        bool userAvailable() const;
        bool isShopAvailable() const;
        bool isShownInShop() const;
        bool versusAvailable() const;

        void ListFields(FieldList& fields);

        Sprite iconSprite;
        Sprite ammoSprite;

    private:
        std::string _nameKey;
        eGadgetType _gadgetType = eGadgetType::None;
        eAvailableType _available = eAvailableType::All;
        eAvailableType _userAvailable = eAvailableType::None;  ///< `None` is no restriction
        AssetRef<GadgetParameter> _parameter = std::make_shared<GadgetParameter>();
        int _price = 0;
        bool _spOnly = false;
    };

    /// `None` for a text that is no gadget's item id.
    static eGadgetType ItemIdToType(std::string_view itemId);

    const std::vector<GadgetInfo>& gadgetInfos() const { return _gadgetInfos; }
    int gadgetCount() const { return static_cast<int>(_gadgetInfos.size()); }
    /// The row of `None` for a type that has none.
    const GadgetInfo* GetGadgetInfo(eGadgetType type) const;
    const GadgetInfo* GetGadgetInfoByIndex(int index) const { return &_gadgetInfos.at(index); }
    /// -1 for a type that has no row.
    int GetGadgetTypeIndex(eGadgetType type) const;
    /// The type `step` rows further on, wrapping round.
    eGadgetType NextGadget(eGadgetType type, int step) const;
    /// Null when the row that was drawn is not one to be handed out; the caller draws again.
    const GadgetInfo* GetGadgetInfoRandom() const;

    /// Versus offers the type whether or not it has been unlocked.
    bool SpecialVersusAvailable(eGadgetType type) const;
    std::vector<GadgetParamForSave> GetVersusAvailableGadgets() const;

    void UnloadAll() const;
    void UnloadCheck() const;
    /// Loads the bundles one by one, while the player is idle and no battle runs.
    Routine LoadAvailable() const;

protected:
    void ListFields(FieldList& fields) override;
    void OnLoad() override;

private:
    std::vector<GadgetInfo> _gadgetInfos;
    std::map<eGadgetType, int> _dictionary;  ///< the index of each type's row
    eGadgetFlag1 _versusAvailableGadet1{};
    eGadgetFlag2 _versusAvailableGadet2{};
};

}  // namespace zentrox
