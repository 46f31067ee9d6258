#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/input/input.h"

namespace zentrox {

/// Turns reports about single fingers into each frame's list of touches.
class TouchTracker {
public:
    std::span<const Touch> touches() const { return _touches; }

    /// Forgets the fingers that lifted in the last frame, and marks the others as resting.
    void BeginFrame();

    /// Answers false when the report has to wait, because the finger landed or lifted in this very frame.
    bool TryApply(std::int64_t finger, TouchPhase phase, Vector2 position);

    /// Likewise.
    bool TryCancelAll();

private:
    int LowestFreeId() const;

    std::vector<Touch> _touches;
    std::vector<std::int64_t> _fingers;  ///< the reporter's number for each touch
};

}  // namespace zentrox
