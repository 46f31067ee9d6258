/*
 * Copies a saved unit's growth values, creature, gadgets and AI settings into a player slot, and
 * returns that same slot so that calls can be chained.
 */
#include "creatures/tuning/unit_param_util.h"

#include "framework/match/player_info.h"
#include "framework/save/unit_param_for_save.h"

namespace zentrox {

PlayerInfo& UnitParamUtil::ApplyPlayerInfo(PlayerInfo& info, const UnitParamForSave* save) {
    if (!save) {
        info.SetUnitParam(std::nullopt);
        return info;
    }
    UnitParam param;
    save->Apply(param);
    info.SetUnitParam(param);
    info.unitParamObj = nullptr;

    info.creatureType = save->GetCreatureType();
    for (int hand = 0; hand < PlayerInfo::gadCount; ++hand) {
        info.SetGadget(hand, save->GetGadgetType(hand));
    }

    info._aiFlags = save->calcAiFlags();
    // A level that the slot already reports is kept.
    if (info.aiLevel() == 0) {
        info._aiLevel = save->calcAiLevel();
    }
    return info;
}

}  // namespace zentrox
