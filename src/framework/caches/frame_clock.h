#pragma once

#include "engine/core/time.h"

namespace zentrox {

/// The stamps of the caches. They move on with the frame hooks, so the physics steps that open a frame still see the
/// stamps of the frame before.
struct FrameClock {
    static int updateFrame() { return Time::frameCount() - (Time::inStep() ? 1 : 0); }
    static float updateTime() { return Time::inStep() ? Time::previousFrameNow() : Time::now(); }
};

}  // namespace zentrox
