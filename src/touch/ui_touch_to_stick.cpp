#include "touch/ui_touch_to_stick.h"

#include "engine/platform/application.h"
#include "input/control_manager.h"

namespace zentrox {

bool UITouchToStick::isActive() {
    return isExistsAndActive() &&
           (Application::edition() == Edition::Phone || ControlManager::controlDevice() == eControlDevice::Touch);
}

}  // namespace zentrox
