#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// The columns of the text table. Column 0 holds the key's name, and stands for no language.
NAMED_ENUM(AvailableLanguage, int, English = 1, Japanese, ChineseSimplified, ChineseTraditional, Russian, Korean);

/// The same languages counted from 0, as the screens step through them.
NAMED_ENUM(eLanguage, int, English, Japanese, SimplifiedChinese, TraditionalChinese, Russian, Korean, Num);

}  // namespace zentrox
