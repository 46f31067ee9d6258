#pragma once

#include "engine/input/input.h"
#include "framework/singletons/singleton.h"

namespace zentrox {

/// Where the touch layouts get their fingers from.
class TouchEmu : public Singleton<TouchEmu> {
public:
    using TouchP = Touch;

    int touchCount() const { return static_cast<int>(Input::touches().size()); }
    TouchP GetTouch(int index) const { return Input::touches()[index]; }
};

}  // namespace zentrox
