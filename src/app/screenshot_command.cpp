/*
 * Adds the "screenshot" command, whose step saves the current picture without waiting a frame, or
 * fails the script when it cannot.
 */
#include "app/script_line.h"
#include "engine/render/graphics.h"

namespace zentrox {
namespace {

ScriptStep ParseScreenshot(ScriptLine& line) {
    return [file = line.Word("a file name")] {
        if (!Graphics::Capture().Save(file)) {
            throw ScriptError("cannot write " + file);
        }
        return true;
    };
}

REGISTER_SCRIPT_COMMAND("screenshot", ParseScreenshot);

}  // namespace
}  // namespace zentrox
