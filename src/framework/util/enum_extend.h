/*
 * Tests whether a catalogue's set holds a type, and narrows message ids to 8 or 16 bits. Gadget
 * sets come in two flag types split at Limit, and each overload answers false for types on the
 * other's side.
 */
#pragma once

#include "creatures/creature_type.h"
#include "gadgets/gadget_type.h"

namespace zentrox::EnumExtend {

// Tests of the catalogues' sets, and the widths in which message ids travel.

constexpr bool CreatureContains(eCreatureFlag set, eCreatureType type) { return HasFlag(set, FlagOf(type)); }

constexpr bool GadgetContains(eGadgetFlag1 set, eGadgetType type) {
    return type < eGadgetType::Limit && (ToInt(set) >> (ToInt(type) & 31) & 1) != 0;
}

// The mask turns the type into a bit within its own word: a type of value 35 reads bit 3.
constexpr bool GadgetContains(eGadgetFlag2 set, eGadgetType type) {
    return type >= eGadgetType::Limit && (ToInt(set) >> (ToInt(type) & 31) & 1) != 0;
}

// Only the low 8 bits survive, so an id of 300 would become 44.
template <class MessageId>
constexpr uint8_t Byte(MessageId id) {
    return static_cast<uint8_t>(ToInt(id));
}

template <class MessageId>
constexpr int16_t Short(MessageId id) {
    return static_cast<int16_t>(ToInt(id));
}

}  // namespace zentrox::EnumExtend
