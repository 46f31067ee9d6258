#pragma once

#include "engine/scene/component.h"

namespace zentrox {

/// The players whom this one follows.
// TODO(online): the list.
class UIFollowList : public Component {
public:
    /// An id to follow is being typed.
    bool isNameInputing() const { return false; }
    void NameInputEnd() {}
};

}  // namespace zentrox
