/*
 * Translates between `Key` and SDL's key names by plain casts, as both use the same numbers.
 */
#include "engine/input/key.h"

#include <SDL.h>

namespace zentrox {

// The casts here and in the SDL event translation rest on these matches, and `kKeyCount` sizes the
// key arrays.
static_assert(kKeyCount == SDL_NUM_SCANCODES);
static_assert(static_cast<int>(Key::Space) == SDL_SCANCODE_SPACE && static_cast<int>(Key::Up) == SDL_SCANCODE_UP);

std::string KeyName(Key key) { return SDL_GetScancodeName(static_cast<SDL_Scancode>(key)); }

std::optional<Key> KeyNamed(const std::string& name) {
    const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
    if (code == SDL_SCANCODE_UNKNOWN) {
        return std::nullopt;
    }
    return static_cast<Key>(code);
}

}  // namespace zentrox
