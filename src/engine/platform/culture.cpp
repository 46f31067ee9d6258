/*
 * Takes the locale from the first variable that is set and not empty: "pt_BR.UTF-8" loses its
 * encoding and becomes "pt-BR".
 */
#include "engine/platform/culture.h"

#include <cstdlib>

#include "engine/core/text.h"

namespace zentrox {

std::string SystemCulture() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            const std::string locale = value;
            return ReplaceAll(locale.substr(0, locale.find_first_of(".@")), "_", "-");
        }
    }
    return "";
}

}  // namespace zentrox
