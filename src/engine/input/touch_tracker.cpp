/*
 * Keeps the list of touches and, in step with it, each one's reporter number: entry i of
 * `_touches` belongs to entry i of `_fingers`, so both must grow and shrink together. `BeginFrame`
 * has to run between frames, or reports that wait would wait forever.
 */
#include "engine/input/touch_tracker.h"

#include <algorithm>

namespace zentrox {

void TouchTracker::BeginFrame() {
    // Runs backwards because erasing shifts the later entries, which have been visited by then.
    for (std::size_t i = _touches.size(); i-- > 0;) {
        if (_touches[i].isLifted()) {
            _touches.erase(_touches.begin() + i);
            _fingers.erase(_fingers.begin() + i);
        } else {
            _touches[i].phase = TouchPhase::Stationary;
            _touches[i].delta = {};
        }
    }
}

bool TouchTracker::TryApply(std::int64_t finger, TouchPhase phase, Vector2 position) {
    const auto known = std::ranges::find(_fingers, finger);
    if (known == _fingers.end()) {
        if (phase == TouchPhase::Began) {
            _touches.push_back({LowestFreeId(), phase, position, {}});
            _fingers.push_back(finger);
        }
        // A move or lift of an unknown finger is dropped, as for a mouse that moves with no button
        // down.
        return true;
    }

    Touch& touch = _touches[known - _fingers.begin()];
    if (touch.phase == TouchPhase::Began || touch.isLifted()) {
        return false;
    }
    if (phase == TouchPhase::Began) {
        // The finger's lift was never reported. End the old touch; the new one begins in the next frame.
        touch.phase = TouchPhase::Cancelled;
        return false;
    }

    touch.phase = phase;
    // Several moves in one frame add up: x from 10 to 13 to 18 gives 8.
    touch.delta += position - touch.position;
    touch.position = position;
    return true;
}

bool TouchTracker::TryCancelAll() {
    // Checked before any change, so that either all touches are cancelled or none.
    if (std::ranges::count(_touches, TouchPhase::Began, &Touch::phase) > 0) {
        return false;
    }
    for (Touch& touch : _touches) {
        if (!touch.isLifted()) {
            touch.phase = TouchPhase::Cancelled;
        }
    }
    return true;
}

int TouchTracker::LowestFreeId() const {
    int id = 0;
    // With 0 and 2 taken the answer is 1. A lifted touch keeps its number until `BeginFrame`
    // removes it.
    while (std::ranges::count(_touches, id, &Touch::fingerId) > 0) {
        ++id;
    }
    return id;
}

}  // namespace zentrox
