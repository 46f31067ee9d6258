#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// The buttons of one player. `Num` also stands for no button. Those from `LSL` on are the side buttons of a motion
/// controller, which are never read.
NAMED_ENUM(eBUTTONS, int, LB, LT, RB, RT, FaceUp, FaceRight, FaceDown, FaceLeft, Start, Back, LStick, LStickUp,
           LStickRight, LStickDown, LStickLeft, RStick, RStickUp, RStickRight, RStickDown, RStickLeft, DirecUp,
           DirecRight, DirecDown, DirecLeft, Num, LSL = Num, LSR, RSL, RSR, End, NumButtons = Back);

/// Bit n is button n.
FLAGS_ENUM(eBUTTONS_MASK, int, LB = 1 << 0, LT = 1 << 1, RB = 1 << 2, RT = 1 << 3, FaceUp = 1 << 4, FaceRight = 1 << 5,
           FaceDown = 1 << 6, FaceLeft = 1 << 7, Start = 1 << 8, Back = 1 << 9, LStick = 1 << 10, LStickUp = 1 << 11,
           LStickRight = 1 << 12, LStickDown = 1 << 13, LStickLeft = 1 << 14, RStick = 1 << 15, RStickUp = 1 << 16,
           RStickRight = 1 << 17, RStickDown = 1 << 18, RStickLeft = 1 << 19, DirecUp = 1 << 20, DirecRight = 1 << 21,
           DirecDown = 1 << 22, DirecLeft = 1 << 23, LSL = 1 << 24, LSR = 1 << 25, RSL = 1 << 26, RSR = 1 << 27, End);

inline constexpr int kButtonCount = ToInt(eBUTTONS::Num);
inline constexpr int kLocalPlayerCount = 4;

constexpr eBUTTONS_MASK MaskOf(eBUTTONS button) { return static_cast<eBUTTONS_MASK>(1 << ToInt(button)); }

/// The buttons that belong to one arm.
constexpr eBUTTONS TriggerOf(int right) { return right ? eBUTTONS::RT : eBUTTONS::LT; }
constexpr eBUTTONS ShoulderOf(int right) { return right ? eBUTTONS::RB : eBUTTONS::LB; }
constexpr eBUTTONS FaceButtonOf(int right) { return right ? eBUTTONS::FaceRight : eBUTTONS::FaceLeft; }

/// What menus listen for.
NAMED_ENUM(eGUI_INPUT, int, UP, RIGHT, LEFT, DOWN, DECIDE, CANCEL, FACE_UP, FACE_LEFT, BACK, LB, START);

NAMED_ENUM(eControlDevice, int, Mouse, Keybord, Pad, Touch, None = -1);

/// The family of controllers whose button pictures are shown.
NAMED_ENUM(eControllerType, int, Xbox, Switch, PS4, Touch, Undef);

}  // namespace zentrox
