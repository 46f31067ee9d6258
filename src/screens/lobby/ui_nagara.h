#pragma once

#include "engine/scene/component.h"

namespace zentrox {

/// Offers a host something to play while the room fills.
// TODO(online): the panel.
class UINagara : public Component {
public:
    void ToTraining() {}
};

}  // namespace zentrox
