#pragma once

#include "engine/platform/application.h"

namespace CLI {
class App;
}

namespace zentrox {

/// The command-line options that the game and its tools share.
void DescribeLaunchFlags(CLI::App& app, LaunchOptions& launch);

}  // namespace zentrox
