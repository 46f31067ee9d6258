#pragma once

#include <string>

namespace zentrox {

/// Hands an address to the system's browser, or a "file://" one to its file manager. Without a window it is only
/// logged.
void OpenUrl(const std::string& url);

}  // namespace zentrox
