/*
 * Turns a script file into a queue of steps and plays them between the game's frames. The
 * constructor parses every line, folding each "repeat" block into one step, and `Advance` runs the
 * front of the queue until a step asks to wait. Meanwhile a log listener fills `_log` and
 * `_wasLogged`, which the "until log" and "check log" steps read, with `_logMutex` held on both
 * sides. Many steps hold `this`, so the script must outlive them and stay in place. Errors pass
 * through `AtPlace`, which puts the line's place in front once.
 */
#include "app/play_script.h"

#include <algorithm>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/text.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/scene/scenes.h"

namespace zentrox {
namespace {

ScriptStep ParseWait(ScriptLine& line) {
    // The count is tested before it falls: 2 frames give false, false, true, so two frames pass in
    // between. With 0 the step ends on its first call.
    return [framesLeft = RoundToInt(line.Seconds() * Time::kFramesPerSecond)]() mutable { return framesLeft-- <= 0; };
}

ScriptStep ParseUntilScene(ScriptLine& line) {
    // The name is read while the argument is built, before `WaitFor` looks for "within", so the
    // words are taken in the order of the line.
    return line.WaitFor([name = line.Word("a scene's name")] { return Scenes::IsLoaded(name); });
}

ScriptStep ParseQuit(ScriptLine&) {
    return [] {
        Application::Quit();
        return true;
    };
}

REGISTER_SCRIPT_COMMAND("wait", ParseWait);
REGISTER_SCRIPT_COMMAND("until scene", ParseUntilScene);
REGISTER_SCRIPT_COMMAND("quit", ParseQuit);

// The parameter is unsigned so that the bytes of UTF-8 letters, negative in a signed `char`, do
// not count as control characters.
bool IsControl(unsigned char letter) { return letter < ' ' && letter != '\t'; }

/// Shown as "\x00", a control character can neither cut a message short nor upset a terminal.
std::string Printable(std::string_view text) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string shown;
    for (const unsigned char letter : text) {
        if (IsControl(letter)) {
            // The escape character, 27, gives 27 / 16 = 1 and 27 % 16 = 11, and so shows as
            // "\x1b".
            shown.append("\\x").append(1, kDigits[letter / 16]).append(1, kDigits[letter % 16]);
        } else {
            shown += static_cast<char>(letter);
        }
    }
    return shown;
}

/// An error that already names its line, so that the loop round it adds nothing.
class PlacedError : public ScriptError {
public:
    using ScriptError::ScriptError;
};

// Steps nest, as a loop runs its inner lines through `Run` while it is run that way itself. The
// innermost call names the line, and the outer ones pass the `PlacedError` on unchanged.
template <class Function>
auto AtPlace(const std::string& place, Function run) {
    try {
        return run();
    } catch (const PlacedError&) {
        throw;
    } catch (const ScriptError& error) {
        throw PlacedError(Format("{0}: {1}", place, error.what()));
    }
}

}  // namespace

PlayScript::PlayScript(const std::filesystem::path& file)
    : _listener([this](LogLevel, std::string_view line) {
          // `_listener` is the last member, so the mutex and both stores exist before the first
          // line can arrive, and they outlast the listener on the way out.
          const std::scoped_lock lock(_logMutex);
          _log.emplace_back(line);
          for (auto& [text, isLogged] : _wasLogged) {
              isLogged = isLogged || line.find(text) != line.npos;
          }
      }) {
    const std::optional<std::string> text = ReadFile(file);
    if (!text) {
        throw ScriptError(Format("cannot read the script {0}", file.string()));
    }
    // The loops whose "end" is still to come, the innermost last.
    struct Loop {
        std::string place;
        ScriptStep until;
        std::vector<Line> block;
    };
    std::vector<Loop> open;
    const auto add = [&](Line line) {
        if (open.empty()) {
            _lines.push_back(std::move(line));
        } else {
            open.back().block.push_back(std::move(line));
        }
    };

    int number = 0;
    for (const std::string_view source : Split(*text, '\n')) {
        const std::string place = Format("{0}:{1}: {2}", file.string(), ++number, Printable(Trim(source)));
        AtPlace(place, [&] {
            if (std::ranges::any_of(Trim(source), IsControl)) {
                throw ScriptError("a line may not hold control characters");
            }
            ScriptLine line(source);
            if (line.atEnd()) {
                return;
            }
            if (line.Accept("repeat")) {
                // Looks ahead on a copy, since `Parse` still needs the word "until" as the start
                // of "until scene" or "until log".
                if (ScriptLine rest = line; !rest.Accept("until")) {
                    throw ScriptError("expected \"until\" and what to wait for");
                }
                open.push_back({place, Parse(line), {}});
            } else if (line.Accept("end")) {
                if (open.empty()) {
                    throw ScriptError("no \"repeat\" is open");
                }
                if (!line.atEnd()) {
                    throw ScriptError(Format("did not expect \"{0}\"", line.Word("a word")));
                }
                // The loop leaves `open` before `add` runs, so that its finished step lands in the
                // block around it, or in `_lines` if it was the outermost.
                Loop loop = std::move(open.back());
                open.pop_back();
                add({loop.place, Repeat(std::move(loop.until), std::move(loop.block))});
            } else {
                add({place, Parse(line)});
            }
        });
    }
    if (!open.empty()) {
        throw ScriptError(Format("{0}: the block has no \"end\"", open.back().place));
    }
}

ScriptStep PlayScript::Parse(ScriptLine& line) {
    // The two log commands are read here and not registered, because their steps need this
    // script's own log.
    if (line.Accept("until log")) {
        return line.WaitFor([this, text = line.Word("a text")] { return ConsumeLog(text); });
    }
    if (line.Accept("check log")) {
        const std::string text = line.Word("a text");
        const std::scoped_lock lock(_logMutex);
        // Entered while the file is read, so lines logged long before this step's turn count too.
        // The lock is needed already, as the listener is live, and a text named twice keeps its
        // one entry.
        _wasLogged.emplace(text, false);
        return [this, text] {
            const std::scoped_lock lock(_logMutex);
            if (!_wasLogged.at(text)) {
                throw ScriptError(Format("no line of the log has held \"{0}\"", text));
            }
            return true;
        };
    }
    return ParseScriptCommand(line);
}

bool PlayScript::ConsumeLog(std::string_view text) {
    const std::scoped_lock lock(_logMutex);
    const auto found = std::ranges::find_if(_log, [text](const auto& line) { return line.find(text) != line.npos; });
    if (found == _log.end()) {
        return false;
    }
    // What came before the match goes as well. With a log of a, b, c, waiting for b leaves only c,
    // and a second wait for b needs a new line.
    _log.erase(_log.begin(), found + 1);
    return true;
}

bool PlayScript::Run(Line& line) const {
    return AtPlace(line.place, [&] {
        // Checked before every step, so an error logged during a frame is reported at the line the
        // script was waiting on. Errors from before the script was made do not count.
        if (Log::errorCount() > _errorsBefore) {
            throw ScriptError("the game logged an error");
        }
        return line.step();
    });
}

ScriptStep PlayScript::Repeat(ScriptStep until, std::vector<Line> block) {
    return
        [this, until = std::move(until), block = std::move(block), pass = std::deque<Line>(), isMet = false]() mutable {
            // Once the condition has held it is not asked again, and the pass under way still runs
            // to its end. If it holds on the very first call, the block does not run at all.
            isMet = isMet || until();
            if (pass.empty()) {
                if (isMet) {
                    return true;
                }
                // Copies that have not run yet, so that each pass starts afresh.
                pass.assign(block.begin(), block.end());
            }
            while (!pass.empty() && Run(pass.front())) {
                pass.pop_front();
            }
            // A pass that ends without the condition leaves the frame to the game, so that even a block of steps that
            // take no time cannot hold it up.
            return isMet && pass.empty();
        };
}

void PlayScript::Advance() {
    // A step that returns false stays in front for the next frame. One that returns true lets the
    // following line begin in the same frame.
    while (!_lines.empty() && Run(_lines.front())) {
        _lines.pop_front();
        if (Application::isQuitting()) {
            // Drops the lines after a quit, so that none of them runs while the game closes.
            _lines.clear();
        }
    }
}

}  // namespace zentrox
