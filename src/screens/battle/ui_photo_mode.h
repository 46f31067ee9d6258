#pragma once

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

/// The screen of the photo mode.
// TODO(battle): the screen, and the look that it gives the picture.
class UIPhotoMode : public SingletonBehaviour<UIPhotoMode> {
public:
    void RefleshPhotoMode() {}
};

}  // namespace zentrox
