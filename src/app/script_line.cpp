/*
 * Splits a script line into words and turns them into steps. A `ScriptLine` moves one position
 * forward through its words as parsers call its readers, and `ParseScriptCommand` picks the parser
 * from a table that `RegisterScriptCommand` fills. Mistakes in a line throw while it is parsed; a
 * wait that runs out throws later, from inside its step.
 */
#include "app/script_line.h"

#include <iomanip>
#include <map>
#include <sstream>

#include "engine/core/format.h"
#include "engine/core/math/scalar.h"
#include "engine/core/text.h"
#include "engine/core/time.h"

namespace zentrox {
namespace {

/// In falling order, so that "pad plug" is tried before "pad".
std::map<std::string_view, ScriptParser, std::greater<>>& Commands() {
    // Local to the function so that it exists by the first registration, which runs while statics
    // are set up, in no fixed order between files. The keys are views, so the registered words
    // must live as long as the table; literals do.
    static std::map<std::string_view, ScriptParser, std::greater<>> commands;
    return commands;
}

}  // namespace

ScriptLine::ScriptLine(std::string_view text) {
    std::istringstream stream{std::string(text)};
    std::string word;
    // "#" counts only where a word would begin, so a#b stays one word.
    while ((stream >> std::ws).good() && stream.peek() != '#') {
        // Noted before the read, because `std::quoted` strips the quotes and "within" in quotes
        // would then look like the bare word.
        _isQuoted.push_back(stream.peek() == '"');
        if (!(stream >> std::quoted(word))) {
            throw ScriptError("a quotation is not closed");
        }
        _words.push_back(word);
    }
}

std::string ScriptLine::Word(std::string_view expected) {
    if (atEnd()) {
        throw ScriptError(Format("expected {0}", expected));
    }
    return _words[_next++];
}

float ScriptLine::Number(std::string_view expected) {
    const std::string word = Word(expected);
    const std::optional<float> number = ParseFloat(word);
    if (!number || !std::isfinite(*number)) {
        throw ScriptError(Format("expected {0}, found \"{1}\"", expected, word));
    }
    return *number;
}

float ScriptLine::Seconds() {
    constexpr float kLongestWait = 24 * 60 * 60;
    const float seconds = Number("seconds");
    if (seconds < 0 || seconds > kLongestWait) {
        throw ScriptError(Format("expected seconds from 0 to {0}, found {1}", kLongestWait, seconds));
    }
    return seconds;
}

int ScriptLine::Integer(std::string_view expected, int least, int most) {
    const std::string word = Word(expected);
    const std::optional<int64_t> number = ParseInt(word);
    // Compared as 64 bits, so a number too large for an `int` is refused before the cast could
    // change it.
    if (!number || *number < least || *number > most) {
        throw ScriptError(Format("expected {0} from {1} to {2}, found \"{3}\"", expected, least, most, word));
    }
    return static_cast<int>(*number);
}

bool ScriptLine::Accept(std::string_view words) {
    // Moves a copy of the position, so a match that fails half way uses up nothing: "until scene"
    // tried on "until log" leaves "until" for the next try.
    size_t next = _next;
    for (const std::string_view word : Split(words, ' ')) {
        if (next == _words.size() || _isQuoted[next] || _words[next++] != word) {
            return false;
        }
    }
    _next = next;
    return true;
}

ScriptStep ScriptLine::WaitFor(std::function<bool()> condition) {
    constexpr float kUsualPatience = 30;
    const float seconds = Accept("within") ? Seconds() : kUsualPatience;
    return [condition = std::move(condition), seconds,
            framesLeft = RoundToInt(seconds * Time::kFramesPerSecond)]() mutable {
        // The condition is asked before the count is looked at, so even "within 0" gets one try.
        // With 1 frame left there are two tries, and the second one throws if it fails too.
        if (condition()) {
            return true;
        }
        if (framesLeft-- <= 0) {
            throw ScriptError(Format("still waiting after {0} s", seconds));
        }
        return false;
    };
}

bool RegisterScriptCommand(std::string_view words, ScriptParser parse) {
    // Words that are already taken keep their first parser, and the result is false.
    return Commands().emplace(words, parse).second;
}

ScriptStep ParseScriptCommand(ScriptLine& line) {
    for (const auto& [words, parse] : Commands()) {
        if (line.Accept(words)) {
            ScriptStep step = parse(line);
            // Parsers need not check for surplus words themselves: whatever they leave unread is
            // refused here.
            if (!line.atEnd()) {
                throw ScriptError(Format("did not expect \"{0}\"", line.Word("a word")));
            }
            return step;
        }
    }
    throw ScriptError("no such command");
}

}  // namespace zentrox
