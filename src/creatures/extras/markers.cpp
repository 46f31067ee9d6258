/*
 * Registers the two marker components, whose members are defined in the header.
 */
#include "creatures/extras/markers.h"

namespace zentrox {

REGISTER_COMPONENT(AliveObject);
REGISTER_COMPONENT(CollisionLodTrigger);

}  // namespace zentrox
