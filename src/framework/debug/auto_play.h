#pragma once

#include <memory>
#include <ostream>

#include "engine/core/log.h"

namespace zentrox {

/// The record of an unattended test run.
class AutoPlay {
public:
    static void RecordLog(std::string_view text) { Log::Info("[AutoPlay]{0}", text); }
    static void Close() { writer.reset(); }

    static inline bool autoPlaying = false;  ///< keeps the pause screen from pausing
    static inline std::unique_ptr<std::ostream> writer;
};

}  // namespace zentrox
