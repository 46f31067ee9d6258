#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class CreatureBody;

/// A shape that follows a creature's place and heading but not its tilt, and grows with its size.
class ExtrudeCapsule : public Component {
protected:
    void OnCreate() override;
    void OnStep() override;

private:
    Ref<CreatureBody> _body;
    Vector3 _localPosition;
};

}  // namespace zentrox
