/*
 * Carries one player's unit between machines: Set fills it from a saved unit, Write and Read move
 * it through a message, and CloneNetworkPlayerInfo turns it into a player slot. Write and Read
 * share one fixed field order with no tags, so a change to either must be mirrored in the other.
 * Read treats the message as unproven and checks it before storing anything.
 */
#include "online/unit_param_for_network.h"

#include <cmath>

#include "creatures/creature_dictionary.h"
#include "framework/save/save_data_manager.h"
#include "framework/save/unit_param_for_save.h"
#include "framework/settings/builtin_settings.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "net/message_reader.h"
#include "net/message_writer.h"
#include "net/network_manager.h"

namespace zentrox {
namespace {

// Decides whether the message has a trailing colour byte. Both ends must get the same answer, or
// the reader expects a byte that was not sent or leaves one behind.
bool CarriesColor() { return BuiltinSettings::BuildVersionCheck(UnitParamForNetwork::kColorVersion); }

float ReadGrowth(MessageReader& reader) {
    const float value = reader.ReadFloat();
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
    // The 0.001 leaves room for float rounding at the upper limit.
    if (!(value >= UnitParamForNetwork::kLeastGrowth && value <= UnitParamForNetwork::kMostGrowth + 0.001f)) {
        throw MessageError("a growth value beyond what a unit can reach");
    }
    return value;
}

}  // namespace

void UnitParamForNetwork::SetCreatureType(eCreatureType creature) {
    if (creature != _creatureType) {
        _creatureType = creature;
        isDirty = true;
    }
}

void UnitParamForNetwork::SetGadgetType(eGadgetType gadget, int hand) {
    // at() throws for a hand other than 0 or 1, which covers the unchecked index below.
    if (gadget != _gadgetType.at(hand)) {
        _gadgetType[hand] = gadget;
        isDirty = true;
    }
}

void UnitParamForNetwork::Set(const UnitParamForSave* unit) {
    if (!unit) {
        return;
    }
    SetCreatureType(unit->GetCreatureType());
    SetGadgetType(unit->GetGadgetType(0), 0);
    SetGadgetType(unit->GetGadgetType(1), 1);
    UnitParam param;
    unit->Apply(param);
    _unitParam = param.Clone();
    // Without a save manager the skills stay as they were.
    if (SaveDataManager::isExists()) {
        _skills = SaveDataManager::CalcSkillFlags(0, false);
    }
}

void UnitParamForNetwork::Write(MessageWriter& writer) const {
    // A unit without parameters is sent with the defaults of UnitParam, so the message has the
    // same layout either way.
    const UnitParam param = _unitParam.value_or(UnitParam{});
    writer.WriteByte(static_cast<std::uint8_t>(networkId));
    writer.WriteByte(static_cast<std::uint8_t>(ToInt(_creatureType)));
    writer.WriteByte(static_cast<std::uint8_t>(ToInt(_gadgetType[0])));
    writer.WriteByte(static_cast<std::uint8_t>(ToInt(_gadgetType[1])));
    writer.WriteInt32(ToInt(_skills));
    for (const float value : {param._strengce, param._resistance, param._endurance, param._dexterity, param._agility}) {
        writer.WriteFloat(value);
    }
    if (CarriesColor()) {
        writer.WriteByte(static_cast<std::uint8_t>(color));
    }
}

void UnitParamForNetwork::Read(MessageReader& reader) {
    const int owner = reader.ReadByte();
    const auto creature = reader.ReadEnum<eCreatureType>();
    // Braced initializers are evaluated left to right, so hand 0 is read before hand 1, as Write
    // sent them.
    const std::array gadgets{reader.ReadEnum<eGadgetType>(), reader.ReadEnum<eGadgetType>()};
    const int skills = reader.ReadInt32();
    UnitParam param;
    for (float* value : {&param._strengce, &param._resistance, &param._endurance, &param._dexterity, &param._agility}) {
        *value = ReadGrowth(reader);
    }
    // A build without colour resets it to 0.
    const int colour = CarriesColor() ? reader.ReadByte() : 0;

    // An empty hand is valid although None is not looked up in the dictionary.
    const auto isListed = [](eGadgetType type) {
        return type == eGadgetType::None || GadgetDictionary::Instance()->GetGadgetTypeIndex(type) >= 0;
    };
    // The owner must lie from 1 up to, but not including, NETWORK_ID_ENEMY, and a single skill bit
    // outside All is enough to refuse the unit.
    if (owner < 1 || owner >= NETWORK_ID_ENEMY || !CreatureDictionary::Instance()->GetCreatureInfo(creature) ||
        !std::ranges::all_of(gadgets, isListed) || (skills & ~ToInt(eSkillFlags::All)) != 0) {
        throw MessageError("a partner's unit that this game cannot field");
    }
    // Fields are assigned only once all reads and checks have passed, so a throw leaves the
    // previous unit whole.
    networkId = owner;
    _creatureType = creature;
    _gadgetType = gadgets;
    _skills = static_cast<eSkillFlags>(skills);
    _unitParam = param;
    color = colour;
}

PlayerInfo UnitParamForNetwork::CloneNetworkPlayerInfo() const {
    PlayerInfo slot;
    slot.creatureType = _creatureType;
    slot.SetGadget(0, _gadgetType[0]);
    slot.SetGadget(1, _gadgetType[1]);
    slot.SetInputType(eInputType::Netw);
    slot.SetUnitParam(_unitParam);
    slot.SetSkillFlags(_skills);
    if (CarriesColor()) {
        slot.color = color;
    }
    slot.SetNetworkId(static_cast<std::int16_t>(networkId));
    const int client = NetworkManager::NetworkIdToClientAndLocalId(networkId).client;
    // The name is filled in only if the manager exists and has a profile for that client;
    // otherwise the slot keeps its initial name.
    if (NetworkManager::isExists()) {
        if (const BasicProfile* profile = NetworkManager::Instance()->GetProfile(client)) {
            slot.uniqueName = profile->GetName();
        }
    }
    return slot;
}

}  // namespace zentrox
