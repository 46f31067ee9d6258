#pragma once

#include <string>

#include "framework/localization/language.h"
#include "framework/localization/localized_text_key.h"

namespace zentrox::Localization {

// The game's texts, in the current language. Until the first language is applied, a key reads as its own name.

/// A key that has no row is logged as an error, and reads as the empty text.
std::string Get(LocalizedTextKey key);
/// Empty for a name that is neither a key nor a row of the table.
std::string Get(std::string_view name);
/// Whether the name is a key or a row. Texts that only content refers to need no key.
bool Has(std::string_view name);

/// Side 0 is the left one.
std::string GetLeftOrRight(int side);
/// English until the first language is applied.
eLanguage currentLanguage();

}  // namespace zentrox::Localization
