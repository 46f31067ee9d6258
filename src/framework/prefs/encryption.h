#pragma once

#include <optional>
#include <string>

namespace zentrox::Encryption {

// The cipher of the export file and the cached regulation: AES-256-CBC, as Base64. Its key and IV come from the
// password and salt in `BuiltinSettings`, which every copy of the game holds: it deters editing, and keeps no secret.

std::string EncryptString(std::string_view text);
/// Blanks and line ends are passed over. Logs why, and answers nothing, when the text is not of this cipher.
std::optional<std::string> DecryptString(std::string_view base64);

}  // namespace zentrox::Encryption
