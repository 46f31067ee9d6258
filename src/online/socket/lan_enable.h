#pragma once

#include "engine/scene/component.h"

namespace zentrox {

/// Marks the object of a screen that belongs to play over the local network.
class LanEnable : public Component {
protected:
    void ListFields(FieldList& fields) override;

private:
    Ref<SceneObject> targetActive;
};

}  // namespace zentrox
