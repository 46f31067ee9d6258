#include "screens/lobby/profanity_filter.h"

#include <array>
#include <cctype>
#include <span>
#include <vector>

namespace zentrox::ProfanityFilter {

namespace {

/// Each list is matched whole, in any case.
constexpr std::array kInsults{"idiot", "moron", "stupid", "loser", "dumbass", "retard"};
constexpr std::array kSwearing{"fuck", "shit", "bitch", "bastard", "asshole", "cunt", "dick", "piss", "wank"};
constexpr std::array kWordLists{std::span<const char* const>(kInsults), std::span<const char* const>(kSwearing)};

char Lower(char character) { return static_cast<char>(std::tolower(static_cast<unsigned char>(character))); }

bool IsLetter(char character) {
    return std::isalnum(static_cast<unsigned char>(character)) || static_cast<unsigned char>(character) >= 0x80;
}

/// The positions in `text` of the letters of `word` from `start`, or none. In thorough mode, anything that is not a
/// letter may stand between two of them.
std::vector<size_t> Match(std::string_view text, size_t start, std::string_view word, Mode mode) {
    std::vector<size_t> letters;
    size_t at = start;
    for (size_t index = 0; index < word.size(); ++index) {
        if (mode == Mode::Thorough && index > 0) {
            while (at < text.size() && !IsLetter(text[at])) {
                ++at;
            }
        }
        if (at >= text.size() || Lower(text[at]) != word[index]) {
            return {};
        }
        letters.push_back(at++);
    }
    return letters;
}

}  // namespace

std::string Mask(std::string_view text, Mode mode) {
    std::string masked(text);
    for (const std::span<const char* const> list : kWordLists) {
        for (const std::string_view word : list) {
            for (size_t start = 0; start < masked.size(); ++start) {
                for (const size_t letter : Match(masked, start, word, mode)) {
                    masked[letter] = '*';
                }
            }
        }
    }
    return masked;
}

}  // namespace zentrox::ProfanityFilter
