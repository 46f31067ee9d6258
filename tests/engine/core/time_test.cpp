#include "engine/core/time.h"

#include <optional>

#include "engine/engine.h"
#include "engine/platform/application.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

using TimeTest = EngineTest;

TEST_F(TimeTest, HoldsAddUpAndEndWithTheirOwners) {
    {
        RealTimeHold outer = RealTimeHold::Begin();
        RealTimeHold inner = RealTimeHold::Begin();
        RealTimeHold moved = std::move(inner);
        inner.Release();  // NOLINT(bugprone-use-after-move): what a moved-from hold does is the point
        EXPECT_TRUE(Time::isHeldToRealTime()) << "a moved-from hold lets go of nothing";
        moved.Release();
        EXPECT_TRUE(Time::isHeldToRealTime()) << "holds add up";
    }
    EXPECT_FALSE(Time::isHeldToRealTime()) << "every hold lets go as it ends";
}

TEST_F(TimeTest, HeadlessFramesKeepRealTimeOnlyWhileSomethingWaitsOnTheWorldOutside) {
    // Thirty held frames, twelve hundred free ones, and thirty held again.
    constexpr int kHeld = 30;
    constexpr int kFree = 1200;
    const int first = Time::frameCount();
    std::optional<RealTimeHold> hold = RealTimeHold::Begin();
    double start = Time::realNow();
    double firstHeld = 0;
    double secondHeld = 0;
    engine().Run([&] {
        const int frame = Time::frameCount() - first;
        if (frame == kHeld) {
            firstHeld = Time::realNow() - start;
            hold.reset();
        } else if (frame == kHeld + kFree) {
            hold = RealTimeHold::Begin();
            start = Time::realNow();
        } else if (frame == 2 * kHeld + kFree) {
            secondHeld = Time::realNow() - start;
            hold.reset();
            Application::Quit();
        }
    });
    // Held, thirty frames take half a second; free, they take a few milliseconds. The bound leaves room for the test
    // being put aside by a busy machine between the loop's reading of the clock and the hold.
    EXPECT_GE(firstHeld, 0.3);
    EXPECT_GE(secondHeld, 0.3);
    EXPECT_LT(secondHeld, 10.0) << "the free frames ran twenty seconds ahead, and a hold must not wait for them";
}

}  // namespace
}  // namespace zentrox
