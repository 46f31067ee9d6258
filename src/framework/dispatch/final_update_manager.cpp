/*
 * Runs an endless routine that raises the end-of-frame event after each wait for a frame's end.
 */
#include "framework/dispatch/final_update_manager.h"

namespace zentrox {

REGISTER_COMPONENT(FinalUpdateManager);

Routine FinalUpdateManager::RaiseAtEndOfFrames() {
    while (true) {
        co_await EndOfFrame{};
        Guarded(*this, "endofFrameUpdates", [this] { endofFrameUpdates.Raise(); });
    }
}

}  // namespace zentrox
