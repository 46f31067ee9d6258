/*
 * Switches the component's own object off in OnStart; the two derived types inherit that
 * behaviour.
 */
#include "screens/tips/hidden_while_playing.h"

#include "engine/scene/scene_object.h"

namespace zentrox {

REGISTER_COMPONENT(DisableOnPlaying);
REGISTER_COMPONENT(UiExhibition);
REGISTER_COMPONENT(UIDemo);

void DisableOnPlaying::OnStart() { object().SetActive(false); }

}  // namespace zentrox
