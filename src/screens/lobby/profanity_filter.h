#pragma once

#include <string>
#include <string_view>

namespace zentrox {

/// Masks words that a name shown to other players must not hold, letter for letter with '*'.
namespace ProfanityFilter {

enum class Mode {
    /// Also finds a word spelt with other characters between its letters, such as "b.a.d".
    Thorough,
    /// Finds a word as it stands, in any case.
    Simple,
};

std::string Mask(std::string_view text, Mode mode);

}  // namespace ProfanityFilter

}  // namespace zentrox
