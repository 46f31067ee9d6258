#pragma once

#include "engine/core/callback.h"
#include "engine/scene/component.h"

namespace zentrox {

/// The picker of save slots.
// TODO(campaign): the slots, and loading the chosen one.
class UISavedataSel : public Component {
public:
    Callback<> onSelected;  ///< runs once the chosen slot has been loaded
};

}  // namespace zentrox
