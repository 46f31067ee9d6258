#include "input/player/input_player_touch.h"

namespace zentrox {

REGISTER_COMPONENT(InputPlayerTouch);

}  // namespace zentrox
