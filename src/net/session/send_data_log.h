#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "net/message_types.h"

namespace zentrox {

/// One line of the session's diagnostic message log.
struct SendDataLog {
    std::string Output() const;

    /// The session keeps messages of this kind in its log.
    bool Storeble() const;

    std::int16_t msgType = 0;
    float time = 0;  ///< unscaled seconds
    std::string msg;
    eNetworkChannels channel = eNetworkChannels::Reliable;
};

using MessageLog = std::deque<SendDataLog>;

}  // namespace zentrox
