/*
 * Checks that a timer which hears a host's clock once a second eases over to it without a jump.
 */
#include "battle/battle_timer.h"

#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

using BattleTimerTest = EngineTest;

TEST_F(BattleTimerTest, AClientEasesFromItsOwnClockToOneIntervalBehindTheHosts) {
    constexpr float kHostLead = 10;
    const Ref<BattleTimer> timer = Make<BattleTimer>();
    const auto hearHostAfterASecond = [&] {
        RunSeconds(1);
        const float before = timer->battleTime();
        timer->RecordRecvTime(Time::now() + kHostLead);
        EXPECT_NEAR(timer->battleTime(), before, 1e-3) << "the clock jumped";
    };

    hearHostAfterASecond();
    hearHostAfterASecond();
    // After two messages the timer still shows its own two seconds.
    EXPECT_NEAR(timer->battleTime(), 2, 1e-3);
    for (int second = 0; second < 3; ++second) {
        hearHostAfterASecond();
    }
    // Five seconds passed, plus the lead of 10, less the interval of 1: 14.
    EXPECT_NEAR(timer->battleTime(), 5 + kHostLead - 1, 1e-3);
}

}  // namespace
}  // namespace zentrox
