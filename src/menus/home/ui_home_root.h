#pragma once

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

/// The root of the home screen's menus.
// TODO(campaign): the home screen.
class UIHomeRoot : public SingletonBehaviour<UIHomeRoot> {
public:
    bool isUiVisible() const { return true; }
};

}  // namespace zentrox
