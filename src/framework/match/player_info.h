#pragma once

#include <array>
#include <deque>
#include <optional>

#include "battle/team.h"
#include "creatures/creature_type.h"
#include "creatures/tuning/unit_param_obj.h"
#include "framework/match/input_type.h"
#include "framework/util/deque_field.h"
#include "gadgets/skills/skill_type.h"

namespace zentrox {

struct UnitParamForSave;

/// One player slot of a match: which creature, with what, on which side, and who steers it. Hand 0 is the left one.
class PlayerInfo {
public:
    static constexpr int gadCount = 2;
    /// A match seats at most this many, each with a controller and a view of its own.
    static constexpr int kMostPlayers = 4;

    eTEAM_ID teamId() const { return _teamId; }
    void SetTeamId(eTEAM_ID team);
    void SetInputType(eInputType type) { inputType = type; }
    /// "1P" for a local player, and the computer's name and level; otherwise empty.
    std::string GetInputDesc() const;

    eGadgetType GetGadget(int hand) const { return gadGet.at(hand); }
    const std::array<eGadgetType, gadCount>& GetGadget() const { return gadGet; }
    void SetGadget(int hand, eGadgetType type) { gadGet.at(hand) = type; }
    void ClearGadget() { gadGet = {}; }

    eSkillFlags skillFlags() const { return _skillFlags; }
    void SetSkillFlags(eSkillFlags skills) { _skillFlags = skills; }
    bool hasHyperMode() const { return _skillFlags != eSkillFlags::None; }

    /// The slot's own growth values, or else those of its asset; null with neither.
    const UnitParam* unitParam() const;
    /// Giving it values also clears the slot's own AI flags.
    void SetUnitParam(std::optional<UnitParam> param);
    void SetUnitparamObj(AssetRef<UnitParamObj> asset, std::optional<UnitParam> param = {});
    /// Takes the creature, gadgets, growth and AI values of a saved unit; null only clears the growth values.
    void Set(const UnitParamForSave* unit);
    /// Resets all that a battle or an opponent has put here, but for the creature, its gadgets and its input.
    void ClearParam(bool clearId);

    /// These weigh the slot's own values against those of its growth values and its asset.
    float massMultiply() const { return unitParam() ? unitParam()->_strengce : massRatio; }
    int aiLevel() const;
    AI_FLAGS aiFlags() const { return unitParamObj ? _aiFlags | unitParamObj->aiFlags() : _aiFlags; }
    int struggleCount() const;
    void SetStruggleCount(int count) { _struggleCount = count; }
    eGadgetFlags gadgetFlags() const { return unitParamObj ? unitParamObj->gadgetFlags() : eGadgetFlags{}; }

    /// The player's index, unless a position has been set; -1 unsets it.
    int spawnPos() const { return _spawnPos >= 0 ? _spawnPos : playerIndex; }
    void SetSpawnPos(int position) { _spawnPos = position; }

    void SetNetworkId(int16_t id);
    /// Online, takes the position and the side from the network id, so that every device sees its own side as `P0`.
    void CalcFromNetwork();

    /// A copy without the spawn position.
    PlayerInfo Clone() const;
    void ListFields(FieldList& fields);

    eCreatureType creatureType{};
    std::array<eGadgetType, gadCount> gadGet{};
    eInputType inputType = eInputType::Local;
    int inputIndex = 0;  ///< the controller player that steers a local creature
    int color = 0;       ///< the colour variant; 0 is the creature's own
    int _aiLevel = 0;
    AI_FLAGS _aiFlags{};
    float hyperModeMultiply = 1;
    float massRatio = 1;
    float controlRatio = 1;
    int knockDown = 0;
    int playerIndex = 0;
    int screenIndex = -1;                 ///< the split-screen view that follows it; -1 for none
    AssetRef<UnitParamObj> unitParamObj;  ///< not restored from a stored list
    std::string uniqueName;
    int16_t networkId = 0;  ///< 0 offline

private:
    friend FieldCodec<PlayerInfo>;

    eTEAM_ID _teamId = eTEAM_ID::P0;
    eSkillFlags _skillFlags{};
    std::optional<UnitParam> _unitParam;
    int _struggleCount = 0;
    int _spawnPos = -1;
};

/// Also reads the team under its older key, and refuses numbers that its enums do not declare.
DECLARE_FIELD_CODEC(PlayerInfo);

/// References to its slots hold while it grows.
using PlayerInfoList = std::deque<PlayerInfo>;

}  // namespace zentrox
