#include "touch/ui_move_direction.h"

namespace zentrox {

REGISTER_COMPONENT(UIMoveDirection);

}  // namespace zentrox
