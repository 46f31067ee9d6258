#pragma once

#include "tests/support/engine_fixture.h"

namespace zentrox {

/// The real game, headless, in a data folder of its own. It has started up: the catalogues, the texts, the save and the
/// persistent managers are there, and no scene is open.
class GameTest : public EngineTest {
protected:
    using EngineTest::EngineTest;

    /// Override it with nothing to fill the data folder first, and call `Boot` in the test.
    void SetUp() override { Boot(); }

    /// Runs start-up to its end.
    void Boot(const std::string& firstScene = "");
    /// Changes scene as the game does, and runs until the cover has lifted.
    void OpenScene(const std::string& name);
    /// Runs until no scene change is under way and the cover has lifted.
    void FinishSceneChange();
};

}  // namespace zentrox
