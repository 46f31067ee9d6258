#pragma once

#include "engine/scene/routine.h"

namespace zentrox {

class Animator;
class Text;

/// The timing of the announcement before a fight, which the battle's ready sign and a spectator's HUD each play on
/// their own `battle/signs/announcement`.
namespace Announcement {

/// Seconds of real time that the sign holds the fight.
inline constexpr float kHoldSeconds = 3;
/// Seconds of battle time that the call of the fight lasts.
inline constexpr float kCallSeconds = 1;

/// Holds the fight at the ready's pace while `sign` plays, for `kHoldSeconds` counted once no fade is waiting.
Routine HoldTheFight(Ref<Animator> sign);
/// Lets the fight go, and calls "Fight!" into a match of rounds or "Go!" into a single one, with its voice.
Routine CallTheFight(Ref<Animator> sign, Ref<Text> text, bool rounds);

}  // namespace Announcement
}  // namespace zentrox
