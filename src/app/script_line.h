#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

/// Adds a command to the play scripts. `words` is how its lines begin, and `parse` turns the rest into a step.
#define REGISTER_SCRIPT_COMMAND(words, parse) \
    [[maybe_unused]] static const bool kIsRegistered##parse = ::zentrox::RegisterScriptCommand(words, parse)

namespace zentrox {

/// A line that cannot be read, or a step that fails.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Called before each frame until it returns true; the next line then begins at once. It may throw a `ScriptError`.
/// A loop runs a fresh copy of it in each pass, so it keeps what it has done in itself, not in what it shares.
using ScriptStep = std::function<bool()>;

/// The words of one line, read from left to right. Double quotes keep blanks, and make a word that is never taken for
/// one of the words that a line is made of ("within", "down", "key" ...). "#" begins a comment.
class ScriptLine {
public:
    explicit ScriptLine(std::string_view text);

    bool atEnd() const { return _next == _words.size(); }

    /// These throw a `ScriptError` that says what was `expected`.
    std::string Word(std::string_view expected);
    float Number(std::string_view expected);
    /// A time to wait, from 0 to a day.
    float Seconds();
    int Integer(std::string_view expected, int least, int most);

    /// Passes over these words if they come next.
    bool Accept(std::string_view words);

    /// Reads an optional "within SECONDS", and returns a step that waits that long for `condition`.
    ScriptStep WaitFor(std::function<bool()> condition);

private:
    std::vector<std::string> _words;
    std::vector<bool> _isQuoted;
    size_t _next = 0;
};

using ScriptParser = ScriptStep (*)(ScriptLine& line);

bool RegisterScriptCommand(std::string_view words, ScriptParser parse);

/// Reads a whole line as one of the registered commands.
ScriptStep ParseScriptCommand(ScriptLine& line);

}  // namespace zentrox
