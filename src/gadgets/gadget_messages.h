#pragma once

#include <cstdint>

namespace zentrox {

/// The sub-ids of gadget messages. Kinds that never meet in one class share a number.
enum class GadgetMsgIds : uint8_t {
    EquipAsk = 1,
    MsgEquip = 2,
    MsgPurge = 3,  ///< reserved
    MsgFire = 10,
    MSG_BREAK = 10,
    MsgReload = 11,
    MsgInvoke = 12,
    MsgExState = 13,
    MsgExState2 = 14,
    MsgMode = 15,
    MsgStminaD = 16,
    MSG_HOOK = 100,
    MSG_HOOK_GROUND = 101,
    MSG_DELETE_JOINT = 102,
};

}  // namespace zentrox
