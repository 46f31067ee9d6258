/*
 * Reads a set of balance overrides from JSON text and applies it to creatures, gadgets and battle
 * options. Read builds complete records by laying each partial text over a copy of the game's
 * current one. Later, GetParam and Apply consult isApplyRegulationParam, so the active regulation
 * takes effect just in the kinds of match it allows. The option getters go through options() and
 * fall back to fixed defaults when it gives null.
 */
#include "online/regulation.h"

#include "creatures/creature_dictionary.h"
#include "creatures/tuning/parameter_holder.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "gadgets/catalogue/gadget_parameter.h"
#include "gadgets/gadget.h"
#include "net/network_manager.h"

namespace zentrox {
namespace {

/// Lays a text's fields over a record. On failure it logs why, and keeps what was read.
bool Overwrite(DataAsset& record, const std::string& text) {
    try {
        record.ReadFields(Json::Parse(text));
        return true;
    } catch (const DataError& error) {
        Log::Error("{0}", error.what());
        Log::Info("{0}", text);
        return false;
    }
}

}  // namespace

// The strings are the keys looked up in the text, so they must keep their exact spelling; a
// renamed key would leave its field at the default.
void Regulation::BattleOption::ListFields(FieldList& fields) {
    fields.Add("_gunGuardable", _gunGuardable);
    fields.Add("_carryGadget", _carryGadget);
    fields.Add("_rankmatchTimelimit", _rankmatchTimelimit);
    fields.Add("_boostDRatio", _boostDRatio);
    fields.Add("_spinMode", _spinMode);
    fields.Add("_struggleDelay", _struggleDelay);
    fields.Add("_areaNoHyper", _areaNoHyper);
    fields.Add("_hypInterv", _hypInterv);
    fields.Add("_spinInput", _spinInput);
    fields.Add("_matchingVersion", _matchingVersion);
    fields.Add("_skillRenkin", _skillRenkin);
    fields.Add("_bodyNormal", _bodyNormal);
    fields.Add("_hypA", _hypA);
    fields.Add("_movInA", _movInA);
    fields.Add("_areaDt", _areaDt);
    fields.Add("_spinStam", _spinStam);
}

void Regulation::GagetComponent::ListFields(FieldList& fields) {
    fields.Add("_gadgetType", _gadgetType);
    // Holds JSON as text inside the JSON; Apply parses it when a gadget of this type turns up.
    fields.Add("_serialized", _serialized);
}

// The finished records in _creatures and _gadgets are not listed, because Read derives them from
// the serialized texts.
void Regulation::ListFields(FieldList& fields) {
    fields.Add("_version", _version);
    fields.Add("_battleOption", _battleOption);
    fields.Add("_applyFlag", _applyFlag);
    fields.Add("_applyCrossPlatfrom", _applyCrossPlatfrom);
    fields.Add("_serializedCreatures", _serializedCreatures);
    fields.Add("_serializedGadgets", _serializedGadgets);
    fields.Add("_serializedGadgetComponents", _serializedGadgetComponents);
}

std::shared_ptr<const Regulation> Regulation::Read(std::string_view text) {
    auto regulation = std::make_shared<Regulation>();
    try {
        FromJsonOverwrite(text, *regulation);
    } catch (const DataError& error) {
        Log::Error("The regulation cannot be read: {0}", error.what());
        // A broken outer text rejects the whole regulation, while a bad entry further down is
        // logged and affects that entry alone.
        return nullptr;
    }

    const CreatureDictionary* creatures = CreatureDictionary::Instance();
    for (const std::string& serialized : regulation->_serializedCreatures) {
        PCParameter named;
        // This first pass over an empty record serves to learn the name key. A failure is
        // tolerated: if no key was read, the entry is skipped below.
        Overwrite(named, serialized);
        const auto* info =
            creatures && !named._nameKey.empty() ? creatures->GetCreatureInfoByNameKey(named._nameKey) : nullptr;
        if (!info || !info->parameter()) {
            continue;
        }
        // Works on a copy, so the dictionary's record stays as it is and fields missing from the
        // text keep their current values. A text with a key and one number changes that one
        // number.
        auto record = std::make_shared<PCParameter>(*info->parameter());
        Overwrite(*record, serialized);
        // If two entries name the same creature, the later one replaces the earlier.
        regulation->_creatures[info->pcType()] = std::move(record);
    }

    const GadgetDictionary* gadgets = GadgetDictionary::Instance();
    for (const std::string& serialized : regulation->_serializedGadgets) {
        GadgetParameter named;
        Overwrite(named, serialized);
        // Gadgets go the other way round from creatures: the first stored entry for a type wins,
        // and later ones are skipped.
        if (regulation->_gadgets.contains(named._gadgetType)) {
            continue;
        }
        const auto* info = gadgets ? gadgets->GetGadgetInfo(named._gadgetType) : nullptr;
        const AssetRef<GadgetParameter> current = info ? info->parameter() : nullptr;
        if (!current) {
            continue;
        }
        auto record = std::make_shared<GadgetParameter>(*current);
        Overwrite(*record, serialized);
        regulation->_gadgets[named._gadgetType] = std::move(record);
    }
    return regulation;
}

int Regulation::rankMatchTimeLimt() { return options() ? options()->_rankmatchTimelimit : 300; }
bool Regulation::gunGuardable() { return options() && options()->_gunGuardable; }

float Regulation::boostDRatio() {
    const float ratio = options() ? options()->_boostDRatio : 1;
    // A ratio of 0 is taken as 1, so it leaves a product unchanged instead of wiping it out.
    return ratio == 0 ? 1 : ratio;
}

eSpinMode Regulation::spinMode() { return options() ? options()->_spinMode : eSpinMode::None; }
int Regulation::struggleDelay() { return options() ? options()->_struggleDelay : 0; }
bool Regulation::areaNoHyper() { return options() && options()->_areaNoHyper; }
float Regulation::hypInterval() { return options() ? options()->_hypInterv : 0.5f; }
// Allowed when there are no options, as is moveInAir; the other yes-or-no rules are off in that
// case.
bool Regulation::spinInput() { return !options() || options()->_spinInput; }
int Regulation::skillRenkin() { return options() ? options()->_skillRenkin : 0; }
bool Regulation::hypArea() { return options() && options()->_hypA; }
bool Regulation::moveInAir() { return !options() || options()->_movInA; }
float Regulation::areaDot() { return options() ? options()->_areaDt : 1; }
float Regulation::spinStam() { return options() ? options()->_spinStam : 0.5f; }

void Regulation::ModMatchingVersion(int& version) {
    // Zero or a negative number means no override, and the caller's version stays as it was.
    if (options() && options()->_matchingVersion > 0) {
        version = options()->_matchingVersion;
    }
}

// Offline play counts as a local match, and a session as ranked or free. A cross-platform session
// needs its own consent first: with _applyCrossPlatfrom false, the result is false even if the
// flag for ranked matches is set.
bool Regulation::isApplyRegulationParam() {
    if (!_active) {
        return false;
    }
    eRegulationApplyFlag context = eRegulationApplyFlag::LocalMatch;
    if (NetworkManager::isOnline()) {
        const NetworkManager& session = *NetworkManager::Instance();
        if (session.isCrossPlatform() && !_active->_applyCrossPlatfrom) {
            return false;
        }
        context = session.sessionType() == eSessionType::RankMatch ? eRegulationApplyFlag::Rankmatch
                                                                   : eRegulationApplyFlag::FreeMatch;
    }
    return HasFlag(_active->_applyFlag, context);
}

// Null means there is no override, either because the regulation does not apply in this match or
// because it has no record for the type. The check also guarantees that _active is set before it
// is used.
AssetRef<PCParameter> Regulation::GetParam(eCreatureType type) {
    if (!isApplyRegulationParam()) {
        return nullptr;
    }
    const auto found = _active->_creatures.find(type);
    return found == _active->_creatures.end() ? nullptr : found->second;
}

AssetRef<GadgetParameter> Regulation::GetParam(eGadgetType type) {
    if (!isApplyRegulationParam()) {
        return nullptr;
    }
    const auto found = _active->_gadgets.find(type);
    return found == _active->_gadgets.end() ? nullptr : found->second;
}

void Regulation::Apply(eCreatureType type, eInputType input, Ref<ParameterHolder> holder) {
    const AssetRef<PCParameter> record = GetParam(type);
    if (!record || !holder) {
        return;
    }
    // A computer-controlled creature takes the record only if its unit parameters exist and sum to
    // at least 5: a sum of 4 is left alone, 5 is overridden. Other input types skip this test.
    if (input == eInputType::Cpu && (!holder->unitParam() || holder->unitParam()->Sum() < 5)) {
        return;
    }
    holder->SetParametor(record);
}

void Regulation::Apply(eGadgetType type, eInputType /*input*/, Ref<Gadget> gadget) {
    if (!isApplyRegulationParam() || !gadget) {
        return;
    }
    // The record goes in before the component texts, which apply even when the type has no record.
    if (const AssetRef<GadgetParameter> record = GetParam(type)) {
        gadget->SetGadgetParam(record);
    }
    // Several entries may share a type; they run in list order, so a later one overwrites fields
    // set by an earlier one.
    for (const GagetComponent& component : _active->_serializedGadgetComponents) {
        if (component._gadgetType != type) {
            continue;
        }
        // The try sits inside the loop, so one faulty text is logged and the remaining ones are
        // still applied.
        try {
            // Writes straight into this gadget's fields, so the gadget has to be notified
            // afterwards.
            gadget->fieldList().Read(Json::Parse(component._serialized),
                                     {.isContent = false, .component = gadget.get()});
            gadget->NotifyFieldsChanged();
        } catch (const DataError& error) {
            Log::Error("{0}", error.what());
        }
    }
}

}  // namespace zentrox
