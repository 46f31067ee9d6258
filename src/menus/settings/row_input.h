#pragma once

namespace zentrox {

/// The first player's left and right, as the rows of the settings read them.
namespace RowInput {

/// -1 or +1 for a press, or else 0.
int Step();
/// How far a slider moves in this frame while a direction is held.
float Sweep();

}  // namespace RowInput

}  // namespace zentrox
