#pragma once

#include <string>

namespace zentrox {

/// The user's language and region, as "ja-JP"; empty when the system names none.
std::string SystemCulture();

}  // namespace zentrox
