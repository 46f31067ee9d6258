#pragma once

#include "engine/scene/component.h"
#include "input/buttons.h"

namespace zentrox {

/// Shows an object only while one device is in use. What is meant for the mouse also serves a finger.
class ControlDeviceObject : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnFrame() override;

private:
    eControlDevice _controlDevice = eControlDevice::Mouse;
    Ref<SceneObject> _target;
};

}  // namespace zentrox
