#include "framework/debug/debug_components.h"

#include "tests/support/menu_fixture.h"

namespace zentrox {
namespace {

using DebugComponentsTest = MenuTest;

TEST_F(DebugComponentsTest, AFrozenGameRunsOnlyWhileTheStepKeyIsHeld) {
    Spawn(R"({"components": {"DeltaTimeSet": {"_timeScale": 0.5}}})");
    RunFrames(2);
    const auto frozenAt = Time::now();
    RunSeconds(1);
    EXPECT_EQ(Time::now(), frozenAt);

    Hold(Key::N, 1);
    RunSeconds(1);
    EXPECT_NEAR(Time::now() - frozenAt, 0.5, 0.05);
}

}  // namespace
}  // namespace zentrox
