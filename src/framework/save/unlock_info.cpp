/*
 * Records unlocks as bits, one word for creatures and two for gadgets, with matching words for
 * what is still news. UnlockCreature and UnlockGadget work on both kinds, while AddUnlocked, Merge
 * and UnlockGadgetFlagOnly leave the news alone. Gadget bits go through GadgetBit, which picks the
 * word, so that setting and testing agree.
 */
#include "framework/save/unlock_info.h"

#include "creatures/creature_dictionary.h"
#include "engine/core/log.h"
#include "gadgets/catalogue/gadget_dictionary.h"

namespace zentrox {
namespace {

/// A gadget's bit in each of the two words; it has none in one of them.
struct GadgetBit {
    // One of the two words gets a bit and the other stays zero. In the second word, a kind
    // numbered 32 would take bit (32 + 1) & 31 = 1. The positions are part of the stored format:
    // moving them would hand saved unlocks to other gadgets.
    explicit GadgetBit(eGadgetType type) {
        if (type < eGadgetType::Limit) {
            first = static_cast<eGadgetFlag1>(1u << (ToInt(type) & 31));
        } else {
            // Stored saves count the second word from bit 1.
            second = static_cast<eGadgetFlag2>(1u << ((ToInt(type) + 1) & 31));
        }
    }

    bool IsIn(eGadgetFlag1 word1, eGadgetFlag2 word2) const { return HasFlag(word1, first) || HasFlag(word2, second); }

    void Set(eGadgetFlag1& word1, eGadgetFlag2& word2, bool on) const {
        SetFlag(word1, first, on);
        SetFlag(word2, second, on);
    }

    eGadgetFlag1 first{};
    eGadgetFlag2 second{};
};

}  // namespace

bool UnlockInfo::UnlockCreature(eCreatureType type) {
    // Leaving early keeps a creature that the player has already seen from becoming news again.
    if (IsUnlocked(type)) {
        return false;
    }
    Log::Info("Unlocked:{0}", type);
    _creatureUnlocked |= FlagOf(type);
    // The shop offers this one from the start, so it is never news.
    if (type != eCreatureType::Deer) {
        _creatureNew |= FlagOf(type);
    }
    return true;
}

bool UnlockInfo::UnlockGadget(eGadgetType type) {
    // None counts as unlocked, so it stops here and gets no bit.
    if (IsUnlocked(type)) {
        return false;
    }
    Log::Info("Unlocked:{0}", type);
    UnlockGadgetFlagOnly(type);
    GadgetBit(type).Set(_gadgetNew1, _gadgetNew2, true);
    return true;
}

void UnlockInfo::UnlockGadgetFlagOnly(eGadgetType type) {
    GadgetBit(type).Set(_gadgetUnlocked, _gadgetUnlocked2, true);
}

bool UnlockInfo::UnlockRandom() {
    const auto* gadget = GadgetDictionary::Instance()->GetGadgetInfoRandom();
    // A gadget that was unlocked already answers false and leads on to the creature draw, so one
    // call unlocks one thing at most.
    if (gadget && UnlockGadget(gadget->gadgetType())) {
        return true;
    }
    const auto* creature = CreatureDictionary::Instance()->GetCreatureInfoRandomUser();
    return creature && UnlockCreature(creature->pcType());
}

bool UnlockInfo::IsUnlocked(eCreatureType type) const { return HasFlag(_creatureUnlocked, FlagOf(type)); }

bool UnlockInfo::IsUnlocked(eGadgetType type) const {
    return type == eGadgetType::None || GadgetBit(type).IsIn(_gadgetUnlocked, _gadgetUnlocked2);
}

bool UnlockInfo::IsNew(eCreatureType type) const { return HasFlag(_creatureNew, FlagOf(type)); }

bool UnlockInfo::IsNew(eGadgetType type) const { return GadgetBit(type).IsIn(_gadgetNew1, _gadgetNew2); }

bool UnlockInfo::hasNew() const {
    return ToInt(_creatureNew) != 0 || ToInt(_gadgetNew1) != 0 || ToInt(_gadgetNew2) != 0;
}

void UnlockInfo::EraseNewCreatureFlag(eCreatureType type) { SetFlag(_creatureNew, FlagOf(type), false); }

void UnlockInfo::EraseNewGadgetFlag(eGadgetType type) { GadgetBit(type).Set(_gadgetNew1, _gadgetNew2, false); }

void UnlockInfo::ClearNew() {
    _creatureNew = {};
    _gadgetNew1 = {};
    _gadgetNew2 = {};
}

bool UnlockInfo::Merge(const UnlockInfo& other) {
    if (other._creatureUnlocked == ~eCreatureFlag{}) {
        return false;
    }
    // The copy shows whether any word grew: 0011 joined with 0110 becomes 0111 and answers true;
    // merging the same record again answers false.
    const UnlockInfo before = *this;
    AddUnlocked(other._creatureUnlocked, other._gadgetUnlocked, other._gadgetUnlocked2);
    return *this != before;
}

void UnlockInfo::AddUnlocked(eCreatureFlag creatures, eGadgetFlag1 gadgets1, eGadgetFlag2 gadgets2) {
    // Joining with OR can add bits but not clear them, so the order in which records are added
    // does not matter.
    _creatureUnlocked |= creatures;
    _gadgetUnlocked |= gadgets1;
    _gadgetUnlocked2 |= gadgets2;
}

void UnlockInfo::ListFields(FieldList& fields) {
    fields.Add("_gadgetUnlocked", _gadgetUnlocked);
    fields.Add("_gadgetUnlocked2", _gadgetUnlocked2);
    fields.Add("_creatureUnlocked", _creatureUnlocked);
    fields.Add("_creatureNew", _creatureNew);
    fields.Add("_gadgetNew1", _gadgetNew1);
    fields.Add("_gadgetNew2", _gadgetNew2);
}

}  // namespace zentrox
