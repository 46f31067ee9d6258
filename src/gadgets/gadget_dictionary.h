#pragma once

#include "framework/assets/asset_info.h"
#include "framework/settings/available_type.h"
#include "framework/singletons/singleton_scriptable_object_ab.h"
#include "gadgets/gadget_type.h"

namespace zentrox {

/// The catalogue of gadget kinds, in the order of the menus. Its first row is the empty hand.
// TODO(gadgets): the tuning records, names, icons, prices and the versus rules.
class GadgetDictionary : public SingletonScriptableObjectAB<GadgetDictionary> {
public:
    class GadgetInfo : public AssetInfo {
    public:
        eGadgetType gadgetType() const { return _gadgetType; }
        eGadgetCategory gadgetCategory() const { return eGadgetCategory::Sword; }
        bool SpOnly() const { return _spOnly; }
        bool isAvailable() const;
        bool userAvailable() const;

        void ListFields(FieldList& fields);

    private:
        eGadgetType _gadgetType = eGadgetType::None;
        eAvailableType _available = eAvailableType::All;
        eAvailableType _userAvailable = eAvailableType::None;  ///< `None` follows `_available`
        bool _spOnly = false;
    };

    int gadgetCount() const { return static_cast<int>(_gadgetInfos.size()); }
    /// The row of the empty hand for a kind that is not listed.
    const GadgetInfo* GetGadgetInfo(eGadgetType type) const;
    const GadgetInfo* GetGadgetInfoByIndex(int index) const { return &_gadgetInfos.at(index); }

    /// Versus offers the kind without its being unlocked.
    bool SpecialVersusAvailable(eGadgetType type) const;
    /// One draw for a random unlock. Null when the kind drawn cannot be won that way.
    const GadgetInfo* GetGadgetInfoRandom() const;

    void UnloadCheck() const;
    void UnloadAll() const {}

protected:
    void ListFields(FieldList& fields) override;

private:
    std::vector<GadgetInfo> _gadgetInfos;
    eGadgetFlag1 _versusAvailableGadet1{};
    eGadgetFlag2 _versusAvailableGadet2{};
};

}  // namespace zentrox
