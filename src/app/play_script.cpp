#include "app/play_script.h"

#include <algorithm>

#include "engine/core/files.h"
#include "engine/core/text.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/scene/scenes.h"

namespace zentrox {
namespace {

ScriptStep ParseWait(ScriptLine& line) {
    return [framesLeft = RoundToInt(line.Seconds() * Time::kFramesPerSecond)]() mutable { return framesLeft-- <= 0; };
}

ScriptStep ParseUntilScene(ScriptLine& line) {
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

bool IsControl(unsigned char letter) { return letter < ' ' && letter != '\t'; }

/// Shown as "\x00", a control character can neither cut a message short nor upset a terminal.
std::string Printable(std::string_view text) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string shown;
    for (const unsigned char letter : text) {
        if (IsControl(letter)) {
            shown.append("\\x").append(1, kDigits[letter / 16]).append(1, kDigits[letter % 16]);
        } else {
            shown += static_cast<char>(letter);
        }
    }
    return shown;
}

template <class Function>
auto AtPlace(const std::string& place, Function run) {
    try {
        return run();
    } catch (const ScriptError& error) {
        throw ScriptError(Format("{0}: {1}", place, error.what()));
    }
}

}  // namespace

PlayScript::PlayScript(const std::filesystem::path& file)
    : _listener([this](LogLevel, std::string_view line) {
          const std::scoped_lock lock(_logMutex);
          _log.emplace_back(line);
      }) {
    const std::optional<std::string> text = ReadFile(file);
    if (!text) {
        throw ScriptError(Format("cannot read the script {0}", file.string()));
    }
    int number = 0;
    for (const std::string_view source : Split(*text, '\n')) {
        const std::string place = Format("{0}:{1}: {2}", file.string(), ++number, Printable(Trim(source)));
        AtPlace(place, [&] {
            if (std::ranges::any_of(Trim(source), IsControl)) {
                throw ScriptError("a line may not hold control characters");
            }
            if (ScriptLine line(source); !line.atEnd()) {
                _lines.push_back({place, Parse(line)});
            }
        });
    }
}

ScriptStep PlayScript::Parse(ScriptLine& line) {
    if (line.Accept("until log")) {
        return line.WaitFor([this, text = line.Word("a text")] { return ConsumeLog(text); });
    }
    return ParseScriptCommand(line);
}

bool PlayScript::ConsumeLog(std::string_view text) {
    const std::scoped_lock lock(_logMutex);
    const auto found = std::ranges::find_if(_log, [text](const auto& line) { return line.find(text) != line.npos; });
    if (found == _log.end()) {
        return false;
    }
    _log.erase(_log.begin(), found + 1);
    return true;
}

void PlayScript::Advance() {
    const auto runFirstLine = [this] {
        if (Log::errorCount() > _errorsBefore) {
            throw ScriptError("the game logged an error");
        }
        return _lines.front().step();
    };
    while (!_lines.empty() && AtPlace(_lines.front().place, runFirstLine)) {
        _lines.pop_front();
        if (Application::isQuitting()) {
            _lines.clear();
        }
    }
}

}  // namespace zentrox
