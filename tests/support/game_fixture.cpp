/*
 * Takes the game through start-up and from scene to scene by running frames until its own managers
 * report that they are done; a wait that times out fails the test.
 */
#include "tests/support/game_fixture.h"

#include "framework/scenes/fade_manager.h"
#include "framework/scenes/scene_manager.h"
#include "framework/startup/initializer.h"

namespace zentrox {

void GameTest::Boot(const std::string& firstScene) {
    // Texts are in English whatever the developer's system is set to.
    setenv("LC_ALL", "C", true);
    Initializer::OverrideFirstScene(firstScene);
    Scenes::LoadNow("boot", LoadMode::Single);
    ASSERT_TRUE(RunUntil([] { return Initializer::isReady() && !Initializer::isExists(); })) << "start-up did not end";
}

void GameTest::OpenScene(const std::string& name) {
    SceneManager::LoadWithFade(name);
    FinishSceneChange();
}

void GameTest::FinishSceneChange() {
    // The fade counts as over only at an opacity of exactly zero, so a nearly clear cover still
    // keeps the wait going.
    const auto isOver = [] { return !SceneManager::IsSceneChanging() && FadeManager::Instance()->opacity() == 0; };
    ASSERT_TRUE(RunUntil(isOver)) << "the change to " << SceneManager::LastLevel() << " did not end";
}

}  // namespace zentrox
