/*
 * Opens the versus scene and steps it through its pages, to the rules with OpenRules and on to the
 * selection with OpenSelection, waiting out the transition after each step before a test sends
 * input.
 */
#pragma once

#include "engine/scene/scenes.h"
#include "framework/match/player_info.h"
#include "menus/versus/ui_selector.h"
#include "menus/versus/ui_selector_element.h"
#include "screens/versus/ui_versus_rules.h"
#include "screens/versus/ui_versus_settings.h"
#include "tests/support/menu_fixture.h"

namespace zentrox {

/// The versus scene, with a pad for each of the first two slots.
class VersusTest : public MenuTest {
protected:
    static constexpr float kTransitionSeconds = 0.4f;

    template <class T>
    static Ref<T> Find() {
        return Scenes::FindAll<T>(true).at(0);
    }
    static UISelector& selector() { return *Find<UISelector>(); }
    static UIVersusSettings& setUp() { return *Find<UIVersusSettings>(); }

    void OpenRules() {
        OpenScene("selector_vs");
        setUp().SetLocal();
        RunSeconds(kTransitionSeconds);
    }

    void OpenSelection(int players = 2) {
        OpenRules();
        if (players == 4) {
            // One change turns two players into four; a count other than 4 leaves the rules as
            // they are.
            Find<UIVersusRules>()->ChangeNumUser();
        }
        setUp().Apply();
        RunSeconds(kTransitionSeconds);
    }
};

}  // namespace zentrox
