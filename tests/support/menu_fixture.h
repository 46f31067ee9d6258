#pragma once

#include "engine/input/input_queue.h"
#include "tests/support/game_fixture.h"

namespace zentrox {

/// The started game with two pads plugged in, and the means to work its menus.
class MenuTest : public GameTest {
protected:
    void SetUp() override;

    /// Each of these is a whole press, and a few frames for the menu to settle.
    void Press(PadElement button, int pad = 0);
    void Press(Key key);
    void Tap(const Component& target);
    void Hold(Key key, float seconds);

    /// An object on a canvas of its own, from JSON in the form of a template file.
    Ref<SceneObject> SpawnOnCanvas(std::string_view json);
    /// A column of buttons of these names under a menu cursor with these fields, which are JSON without the braces.
    Ref<SceneObject> SpawnMenu(const std::vector<std::string>& buttons, std::string_view fields);
    /// Starts the working save afresh with the partner unlocked and a second unit, a Blue, in the party after the
    /// first; answers that unit's id.
    static int StartSaveWithPartner();

private:
    void Send(input_events::Any down, input_events::Any up);
};

}  // namespace zentrox
