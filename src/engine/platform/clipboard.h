#pragma once

#include <string>

namespace zentrox {

/// Puts text on the system's clipboard. Without a window the text is kept for this process alone.
void SetClipboardText(const std::string& text);
std::string GetClipboardText();

}  // namespace zentrox
