/*
 * Compares the device in use with the component's own in each frame, and switches `_target` on or
 * off to match. While no manager exists, the target is left as it is.
 */
#include "input/devices/control_device_object.h"

#include "input/control_manager.h"

namespace zentrox {

REGISTER_COMPONENT(ControlDeviceObject);

void ControlDeviceObject::ListFields(FieldList& fields) {
    fields.Add("_controlDevice", _controlDevice);
    fields.Add("_target", _target);
}

void ControlDeviceObject::OnFrame() {
    if (!ControlManager::isExists()) {
        return;
    }
    const eControlDevice device = ControlManager::controlDevice();
    // This goes one way: a target meant for `Touch` stays hidden for the mouse.
    const bool isFingerForMouse = device == eControlDevice::Touch && _controlDevice == eControlDevice::Mouse;
    _target->SetActive(device == _controlDevice || isFingerForMouse);
}

}  // namespace zentrox
