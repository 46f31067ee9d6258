/*
 * Answers which gadget kinds are listed and which of them a player may use or win. Lookups and
 * draws return pointers into _gadgetInfos, so these hold only as long as that vector is not
 * changed.
 */
#include "gadgets/gadget_dictionary.h"

#include "engine/core/math/random.h"
#include "framework/settings/vosk_game_system.h"
#include "framework/util/enum_extend.h"

namespace zentrox {

bool GadgetDictionary::GadgetInfo::isAvailable() const { return VoskGameSystem::isAvailable(_available); }

bool GadgetDictionary::GadgetInfo::userAvailable() const {
    // The user's rule can only narrow the general one: a row that fails _available stays closed
    // whatever _userAvailable says.
    return isAvailable() && (_userAvailable == eAvailableType::None || VoskGameSystem::isAvailable(_userAvailable));
}

void GadgetDictionary::GadgetInfo::ListFields(FieldList& fields) {
    AssetInfo::ListFields(fields);
    fields.Add("_gadgetType", _gadgetType);
    fields.Add("_available", _available);
    fields.Add("_userAvailable", _userAvailable);
    fields.Add("_spOnly", _spOnly);
}

void GadgetDictionary::ListFields(FieldList& fields) {
    fields.Add("_gadgetInfos", _gadgetInfos);
    fields.Add("_versusAvailableGadet1", _versusAvailableGadet1);
    fields.Add("_versusAvailableGadet2", _versusAvailableGadet2);
}

const GadgetDictionary::GadgetInfo* GadgetDictionary::GetGadgetInfo(eGadgetType type) const {
    const auto info = std::ranges::find(_gadgetInfos, type, &GadgetInfo::gadgetType);
    // An unlisted kind gets row 0, so callers need no null test, but the list must not be empty or
    // `at` throws.
    return info == _gadgetInfos.end() ? GetGadgetInfoByIndex(0) : &*info;
}

bool GadgetDictionary::SpecialVersusAvailable(eGadgetType type) const {
    return EnumExtend::GadgetContains(_versusAvailableGadet1, type) ||
           EnumExtend::GadgetContains(_versusAvailableGadet2, type);
}

const GadgetDictionary::GadgetInfo* GadgetDictionary::GetGadgetInfoRandom() const {
    const GadgetInfo* info = GetGadgetInfoByIndex(Random().Range(0, gadgetCount()));
    // The draw is not repeated, so the more rows are unfit, the more often the result is null.
    return info->userAvailable() && !info->SpOnly() && !SpecialVersusAvailable(info->gadgetType()) ? info : nullptr;
}

void GadgetDictionary::UnloadCheck() const { std::ranges::for_each(_gadgetInfos, &AssetInfo::ChackUnload); }

}  // namespace zentrox
