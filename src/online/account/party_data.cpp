/*
 * Gathers the units of side 0 from the match's player list and carries them as bytes: a version, a
 * unit count, then four bytes a unit. `Write` and `Read` must keep the same order, since nothing
 * in the stream names a field.
 */
#include "online/account/party_data.h"

#include "framework/match/player_infos.h"
#include "net/message_reader.h"
#include "net/message_writer.h"

namespace zentrox {

void PartyData::Unit::Set(std::uint8_t creatureType, std::uint8_t left, std::uint8_t right, std::uint8_t colour) {
    creature = creatureType;
    gadgetL = left;
    gadgetR = right;
    color = colour;
}

void PartyData::Unit::SetInfo(const PlayerInfo& info) {
    Set(static_cast<std::uint8_t>(info.creatureType), static_cast<std::uint8_t>(info.GetGadget(0)),
        static_cast<std::uint8_t>(info.GetGadget(1)), static_cast<std::uint8_t>(info.color));
}

void PartyData::Load(eGameMode mode) {
    _units.clear();
    const int count = PlayerInfos::GetPlayerCountTeam0(mode);
    for (int index = 0; index < count; ++index) {
        // A list shorter than its side leaves the rest of the party out.
        if (const PlayerInfo* info = PlayerInfos::GetPlayerInfo(index, mode)) {
            _units.emplace_back().SetInfo(*info);
        }
    }
}

void PartyData::Write(MessageWriter& writer) const {
    writer.WriteByte(VERSION);
    // The count travels as one byte, so a party must stay within 255 units.
    writer.WriteByte(static_cast<std::uint8_t>(_units.size()));
    for (const Unit& unit : _units) {
        writer.WriteByte(unit.creature);
        writer.WriteByte(unit.gadgetL);
        writer.WriteByte(unit.gadgetR);
        writer.WriteByte(unit.color);
    }
}

void PartyData::Read(MessageReader& reader) {
    reader.ReadByte();
    const int count = reader.ReadByte();
    // Reads into a local list, so that a read that throws leaves `_units` as it was. A party of
    // two takes 10 bytes: version, count and two times four.
    std::vector<Unit> units(count);
    for (Unit& unit : units) {
        unit.creature = reader.ReadByte();
        unit.gadgetL = reader.ReadByte();
        unit.gadgetR = reader.ReadByte();
        unit.color = reader.ReadByte();
    }
    _units = std::move(units);
}

}  // namespace zentrox
