/*
 * Settles which values count for a player slot, and reads and writes the slot as JSON. A value may
 * come from the slot's own growth values, from its asset or from a plain field, and each getter
 * has its own order for them. In an online match the position and side are worked out from the
 * network id. Reading fills the fields through ListFields and then checks them, so that bad
 * numbers end in a DataError.
 */
#include "framework/match/player_info.h"

#include "creatures/tuning/unit_param_util.h"
#include "framework/localization/localization.h"
#include "online/network_manager_vosk.h"

namespace zentrox {
namespace {

/// The computer levels that the versus screen offers besides the usual one.
constexpr int kHardAiLevel = 1;
constexpr int kEasyAiLevel = 2;

template <NamedEnum E>
bool IsDeclared(E value) {
    // An enum read from JSON can hold any number; only a declared one converts back.
    return EnumFromInt<E>(ToInt(value)).has_value();
}

}  // namespace

void PlayerInfo::SetTeamId(eTEAM_ID team) {
    if (std::exchange(_teamId, team) != team) {
        Log::Info("SetTeam:{0}:{1}", playerIndex, team);
    }
}

std::string PlayerInfo::GetInputDesc() const {
    if (inputType == eInputType::Local) {
        return Format("{0}P", playerIndex + 1);
    }
    if (inputType != eInputType::Cpu) {
        return "";
    }
    // This looks at the slot's own _aiLevel, not at aiLevel(), so a level from growth values or an
    // asset does not show. Levels 1 and 2 add a word, and any other gives the plain label.
    std::string label = Localization::Get(LocalizedTextKey::VS_CPU);
    if (_aiLevel != kHardAiLevel && _aiLevel != kEasyAiLevel) {
        return label;
    }
    return Format(
        Localization::Get("VS_CPU_WITH_LEVEL"), label,
        Localization::Get(_aiLevel == kHardAiLevel ? LocalizedTextKey::WORD_HARD : LocalizedTextKey::WORD_EASY));
}

const UnitParam* PlayerInfo::unitParam() const {
    if (_unitParam) {
        return &*_unitParam;
    }
    return unitParamObj ? &unitParamObj->unitParam() : nullptr;
}

void PlayerInfo::SetUnitParam(std::optional<UnitParam> param) {
    _unitParam = param;
    // Taking the values away leaves the flags as they are.
    if (param) {
        _aiFlags = {};
    }
}

// Replaces both sources together. Without a second argument the slot's own growth values are
// dropped, so unitParam() then reads the new asset. Unlike SetUnitParam, it never touches the AI
// flags.
void PlayerInfo::SetUnitparamObj(AssetRef<UnitParamObj> asset, std::optional<UnitParam> param) {
    unitParamObj = std::move(asset);
    _unitParam = param;
}

void PlayerInfo::Set(const UnitParamForSave* unit) { UnitParamUtil::ApplyPlayerInfo(*this, unit); }

void PlayerInfo::ClearParam(bool clearId) {
    _struggleCount = 0;
    _skillFlags = {};
    uniqueName.clear();
    // Drops the asset and the slot's own growth values in one call.
    SetUnitparamObj(nullptr);
    controlRatio = 1;
    knockDown = 0;
    hyperModeMultiply = 1;
    massRatio = 1;
    if (clearId) {
        networkId = 0;
    }
}

// The growth values count unless their level is 0, then the asset, then the slot's field. With
// growth level 0, asset level 3 and _aiLevel 1 the result is 3; an asset's 0 is returned too.
int PlayerInfo::aiLevel() const {
    if (_unitParam && _unitParam->aiLevel != 0) {
        return _unitParam->aiLevel;
    }
    return unitParamObj ? unitParamObj->aiLevel() : _aiLevel;
}

int PlayerInfo::struggleCount() const {
    // Having growth values of its own shuts out the asset's count, even while the slot's count is
    // 0.
    if (_struggleCount > 0 || _unitParam) {
        return _struggleCount;
    }
    return unitParamObj ? unitParamObj->struggleCount() : 0;
}

void PlayerInfo::SetNetworkId(int16_t id) {
    Log::Info("SetNetworkId:{0}", id);
    networkId = id;
}

void PlayerInfo::CalcFromNetwork() {
    if (!NetworkManager::isOnline()) {
        // An id left from an earlier session must not outlive it.
        networkId = 0;
    } else if (networkId > 0) {
        _spawnPos = NetworkManagerVosk::NetworkIdToPositionId(networkId);
        const int team =
            NetworkManagerVosk::ClientIdToNetworkTeam(NetworkManager::NetworkIdToClientAndLocalId(networkId).client)
                .team;
        // The side is relative to this device: its own network team becomes P0 and any other P1,
        // so two opposing devices give the same slot opposite sides.
        SetTeamId(team == NetworkManagerVosk::MyNetworkTeam() ? eTEAM_ID::P0 : eTEAM_ID::P1);
    }
}

PlayerInfo PlayerInfo::Clone() const {
    PlayerInfo copy = *this;
    // The copy's spawnPos() falls back to its playerIndex.
    copy._spawnPos = -1;
    return copy;
}

// These names are the stored format. The network id, spawn position, struggle count and the slot's
// own growth values are not listed, so they are not stored.
void PlayerInfo::ListFields(FieldList& fields) {
    fields.Add("creatureType", creatureType);
    fields.Add("gadGet", gadGet);
    fields.Add("inputType", inputType);
    fields.Add("inputIndex", inputIndex);
    fields.Add("_teamId", _teamId);
    fields.Add("color", color);
    fields.Add("_aiLevel", _aiLevel);
    fields.Add("_aiFlags", _aiFlags);
    fields.Add("_skillFlags", _skillFlags);
    fields.Add("hyperModeMultiply", hyperModeMultiply);
    fields.Add("massRatio", massRatio);
    fields.Add("controlRatio", controlRatio);
    fields.Add("knockDown", knockDown);
    fields.Add("playerIndex", playerIndex);
    fields.Add("screenIndex", screenIndex);
    fields.Add("unitParamObj", unitParamObj);
    fields.Add("uniqueName", uniqueName);
}

void FieldCodec<PlayerInfo>::Read(PlayerInfo& slot, const Json& json, const ReadContext& context) {
    // The older key is read first, so that a "_teamId" in the same data wins over it.
    if (const Json* team = json.Find("teamId")) {
        FieldCodec<eTEAM_ID>::Read(slot._teamId, *team, context);
    }
    FieldList::Of(slot).Read(json, context);

    // The checks run on the filled slot. When one throws, the slot already holds the bad values,
    // and the caller must discard it.
    const bool hasKnownGadgets = std::ranges::all_of(slot.gadGet, IsDeclared<eGadgetType>);
    if (!IsDeclared(slot.creatureType) || !hasKnownGadgets || !IsDeclared(slot.inputType) ||
        !IsDeclared(slot._teamId)) {
        throw DataError("a player has an unknown creature, gadget, input or team");
    }
    // Seats run from 0 to 3 with kMostPlayers at 4; only the view may also be -1.
    const auto isSeat = [](int index) { return index >= 0 && index < PlayerInfo::kMostPlayers; };
    if (!isSeat(slot.playerIndex) || !isSeat(slot.inputIndex) ||
        (slot.screenIndex != -1 && !isSeat(slot.screenIndex))) {
        throw DataError("a player's place, controller or view is not one of a match");
    }
    // An infinite or undefined ratio would spread into everything multiplied by it.
    if (!std::isfinite(slot.hyperModeMultiply) || !std::isfinite(slot.massRatio) || !std::isfinite(slot.controlRatio)) {
        throw DataError("a player's ratios are not finite");
    }
}

Json FieldCodec<PlayerInfo>::Write(const PlayerInfo& slot) { return FieldList::Of(slot).Write(); }

}  // namespace zentrox
