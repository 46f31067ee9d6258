#include "engine/core/time.h"

#include "engine/engine.h"
#include "engine/platform/application.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

using TimeTest = EngineTest;

/// Runs headless frames until `count` have passed, and gives the real seconds they took.
double RealSecondsOf(Engine& engine, int count) {
    const int last = Time::frameCount() + count;
    const double start = Time::realNow();
    engine.Run([last] {
        if (Time::frameCount() >= last) {
            Application::Quit();
        }
    });
    return Time::realNow() - start;
}

TEST_F(TimeTest, HeadlessFramesKeepRealTimeWhileSomethingWaitsOnTheWorldOutside) {
    {
        RealTimeHold outer = RealTimeHold::Begin();
        RealTimeHold inner = RealTimeHold::Begin();
        RealTimeHold moved = std::move(inner);
        inner.Release();
        EXPECT_TRUE(Time::isHeldToRealTime()) << "a moved-from hold lets go of nothing";
        moved.Release();
        EXPECT_TRUE(Time::isHeldToRealTime()) << "holds add up";
        // Thirty frames at sixty a second take at least half a second; the sleeps cannot end early.
        EXPECT_GE(RealSecondsOf(engine(), 30), 0.45);
    }
    EXPECT_FALSE(Time::isHeldToRealTime()) << "every hold lets go as it ends";
}

}  // namespace
}  // namespace zentrox
