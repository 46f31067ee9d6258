/*
 * Starts ENet on the first call and remembers the result, so after a failure each later call
 * throws as well, without another try.
 */
#include "services/relay/enet_library.h"

#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include <enet/enet.h>

namespace zentrox::services::relay {

void InitializeEnet() {
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] {
        started = enet_initialize() == 0;
        if (started) {
            // Registered only after a successful start, so the shutdown at exit always has a start
            // to match.
            std::atexit(enet_deinitialize);
        }
    });
    if (!started) {
        throw std::runtime_error("ENet could not start");
    }
}

}  // namespace zentrox::services::relay
