#pragma once

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

/// The root of the home screen's menus. They never hide, so a camera that turns behind them keeps turning by itself.
class UIHomeRoot : public SingletonBehaviour<UIHomeRoot> {
public:
    bool isUiVisible() const { return true; }
};

}  // namespace zentrox
