/*
 * Turns a fighter's text into a FighterChoice and back, and writes a choice into a player slot.
 * Parse cuts the text from its end, first the skill, then the level, then the names, and throws at
 * the first part it cannot accept. Fill later looks up growth values for the level in the level
 * dictionary.
 */
#include "arena/fighter_choice.h"

#include <algorithm>
#include <stdexcept>

#include "battle/levels/level_dictionary.h"
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "framework/match/player_info.h"

namespace zentrox {
namespace {

constexpr int kHighestLevel = 9;

template <NamedEnum E>
E Named(std::string_view name, std::string_view what) {
    const std::optional<E> value = EnumFromName<E>(name);
    if (!value) {
        throw std::invalid_argument(Format("\"{0}\" is no {1}; --list names them", name, what));
    }
    return *value;
}

/// As the versus selection does it: with the growth values of the strongest versus opponent not above that level.
void SetComputerLevel(PlayerInfo& info, int level) {
    std::vector<AssetRef<UnitParamObj>> opponents = LevelDictionary::Instance()->versusParams();
    std::ranges::sort(opponents, {}, &UnitParamObj::aiLevel);
    // Starts from the weakest opponent, so a level below all of them still gets one; the list must
    // not be empty. With opponents of levels 1, 3 and 5, level 4 takes the values of 3, and level
    // 0 those of 1. The copy then carries the level asked for.
    AssetRef<UnitParamObj> chosen = opponents.front();
    for (const AssetRef<UnitParamObj>& opponent : opponents) {
        chosen = opponent->aiLevel() <= level ? opponent : chosen;
    }
    UnitParam values = chosen->unitParam();
    values.aiLevel = level;
    info.SetUnitparamObj(chosen, values);
    info.SetStruggleCount(chosen->struggleCount());
}

/// "stage/NAME" or "vehicles/NAME": what only a stage offers, under gadgets/.
bool IsStageGadget(std::string_view name) {
    return std::ranges::any_of(std::array<std::string_view, 2>{"stage/", "vehicles/"}, [name](std::string_view folder) {
        return name.starts_with(folder) && name.size() > folder.size();
    });
}

}  // namespace

FighterChoice FighterChoice::Parse(std::string_view text) {
    FighterChoice choice;
    const std::vector<std::string_view> skillHalves = Split(text, '+');
    if (skillHalves.size() > 2) {
        throw std::invalid_argument(Format("expected at most one skill, found \"{0}\"", text));
    }
    if (skillHalves.size() == 2) {
        choice.skill = Named<eSkills>(skillHalves.back(), "skill");
        text = skillHalves.front();
    }
    const std::vector<std::string_view> halves = Split(text, '@');
    const std::vector<std::string_view> names = Split(halves.front(), ':');
    if (halves.size() > 2 || names.size() > 1 + choice.gadgets.size()) {
        throw std::invalid_argument(Format("expected TYPE[:LEFT[:RIGHT]][@LEVEL][+SKILL], found \"{0}\"", text));
    }

    choice.type = Named<eCreatureType>(names.front(), "creature");
    for (size_t hand = 0; hand + 1 < names.size(); ++hand) {
        const std::string_view name = names[hand + 1];
        if (IsStageGadget(name)) {
            // The path is kept as text and `gadgets` is left untouched for this hand; Fill does
            // not pass the path on.
            choice.stageGadgets[hand] = std::string(name);
            continue;
        }
        // An empty name leaves the hand bare, so TYPE::RIGHT arms only the right one.
        choice.gadgets[hand] = name.empty() ? eGadgetType::None : Named<eGadgetType>(name, "gadget");
    }
    if (halves.size() == 2) {
        // Text that is no number becomes -1 and so fails the same range check.
        const int64_t level = ParseInt(halves.back()).value_or(-1);
        if (level < 0 || level > kHighestLevel) {
            throw std::invalid_argument(Format("the level in \"{0}\" is not from 0 to {1}", text, kHighestLevel));
        }
        choice.level = static_cast<int>(level);
    }
    return choice;
}

std::string FighterChoice::ToString() const {
    const auto hand = [this](int index) {
        return stageGadgets[index].empty() ? std::string(EnumName(gadgets[index])) : stageGadgets[index];
    };
    // Both hands and the level are written even at their defaults, so the text does not depend on
    // what the user left out.
    const std::string named = Format("{0}:{1}:{2}@{3}", type, hand(0), hand(1), level);
    return skill == eSkills::None ? named : named + "+" + std::string(EnumName(skill));
}

void FighterChoice::Fill(PlayerInfo& info, eInputType input) const {
    info.ClearParam(true);
    info.creatureType = type;
    info.gadGet = gadgets;
    info.inputType = input;
    info.inputIndex = 0;
    // A choice without a skill permits all of them, not none.
    info.SetSkillFlags(skill == eSkills::None ? eSkillFlags::All : FlagOf(skill));
    SetComputerLevel(info, level);
}

}  // namespace zentrox
