#pragma once

#include "engine/scene/component.h"

namespace zentrox {

/// Dresses a creature in one of its colour variants. TODO(appearance)
class MaterialReplacer : public Component {
public:
    void SetColor(int /*color*/) {}
};

}  // namespace zentrox
