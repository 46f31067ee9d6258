#pragma once

#include <array>
#include <optional>

#include "creatures/creature_type.h"
#include "creatures/tuning/unit_param.h"
#include "framework/match/player_info.h"
#include "gadgets/gadget_type.h"
#include "gadgets/skills/skill_type.h"

namespace zentrox {

class MessageReader;
class MessageWriter;
struct UnitParamForSave;

/// The unit that a co-op partner brings, as it travels: its owner, its creature and gadgets, its skills, its five
/// growth values and its colour. Hand 0 is the left one.
class UnitParamForNetwork {
public:
    /// The growth values that the upgrade page can reach, and so all that a partner may bring.
    static constexpr float kLeastGrowth = 1.0f;
    static constexpr float kMostGrowth = 9.9f;
    /// Builds from this data version on carry the colour.
    static constexpr int kColorVersion = 7;

    eCreatureType GetCreatureType() const { return _creatureType; }
    eGadgetType GetGadgetType(int hand) const { return _gadgetType.at(hand); }
    eSkillFlags skills() const { return _skills; }
    const std::optional<UnitParam>& unitParam() const { return _unitParam; }
    /// It has growth values, so that it can be sent.
    bool isReady() const { return _unitParam.has_value(); }

    /// These mark the record for sending when they change it.
    void SetCreatureType(eCreatureType creature);
    void SetGadgetType(eGadgetType gadget, int hand);
    /// Takes the creature and gadgets of a unit; the growth values too from a saved one, and the skills of the party's
    /// leader.
    void Set(const UnitParamForSave* unit);
    void SetUnitParam(const UnitParam& param) { _unitParam = param.Clone(); }
    void SetSkills(eSkillFlags skills) { _skills = skills; }

    void Write(MessageWriter& writer) const;
    /// Refuses, with a `MessageError` and nothing changed, a creature or gadget that this game lacks, skills that it
    /// does not know and growth values beyond what the upgrade page allows.
    void Read(MessageReader& reader);

    /// The partner's match slot: steered from the network, named after its owner's profile when the session has it.
    PlayerInfo CloneNetworkPlayerInfo() const;

    int networkId = 0;  ///< of the owner's player
    int color = 0;      ///< 0 for the creature's own colours
    bool isDirty = false;

private:
    eCreatureType _creatureType = static_cast<eCreatureType>(-1);
    std::array<eGadgetType, 2> _gadgetType{};
    eSkillFlags _skills{};
    std::optional<UnitParam> _unitParam;
};

}  // namespace zentrox
