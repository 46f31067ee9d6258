/*
 * Checks the stored count of starts and the request for a rating that depends on it. The number of
 * requests runs on from case to case, so each case compares it before and after.
 */
#include "engine/platform/network_reach.h"
#include "publisher/quenda_rec.h"
#include "publisher/xplayer_prefs.h"
#include "tests/support/engine_fixture.h"

namespace zentrox::plexcore {
namespace {

class StartCountTest : public EngineTest {};

TEST_F(StartCountTest, TheSixthAndSeventhStartsAskForARatingAndTheCountStopsAtAHundred) {
    struct Case {
        int stored;
        int counted;
        bool asks;
    };
    PlexcoreAppRate::Init();
    // A stored 5 becomes 6 and asks, 6 becomes 7 and asks, 7 becomes 8 and does not. 99 reaches
    // the limit of 100, 100 stays there, and 250 is brought down to it.
    for (const Case& start : {Case{0, 1, false}, Case{5, 6, true}, Case{6, 7, true}, Case{7, 8, false},
                              Case{99, 100, false}, Case{100, 100, false}, Case{250, 100, false}}) {
        XPlayerPrefs::SetInt(std::string(QuendaRec::kStartTimesKey), start.stored);
        const int asked = PlexcoreAppRate::timesAsked();
        QuendaRec::CountStart();
        // The test does not save here, so the count read back shows that CountStart saved it.
        XPlayerPrefs::Unload();
        EXPECT_EQ(XPlayerPrefs::GetInt(std::string(QuendaRec::kStartTimesKey)), start.counted) << start.stored;
        EXPECT_EQ(PlexcoreAppRate::timesAsked() - asked, start.asks ? 1 : 0) << start.stored;
    }
}

TEST_F(StartCountTest, AStartWithoutAnyNetworkIsNotCounted) {
    PlexcoreAppRate::Init();
    const Ref<PlexcoreAppRate> owner = Make<PlexcoreAppRate>();
    for (const bool online : {false, true}) {
        XPlayerPrefs::SetInt(std::string(QuendaRec::kStartTimesKey), 5);
        // Saved up front, so that the offline case finds the 5 again after the unload.
        XPlayerPrefs::Save();
        const int asked = PlexcoreAppRate::timesAsked();
        OverrideNetworkReach(online);
        owner->StartRoutine(QuendaRec::TryRateStars());
        // Leaves the routine time to look at the network and finish.
        RunSeconds(3);
        XPlayerPrefs::Unload();
        EXPECT_EQ(XPlayerPrefs::GetInt(std::string(QuendaRec::kStartTimesKey)), online ? 6 : 5) << online;
        EXPECT_EQ(PlexcoreAppRate::timesAsked() - asked, online ? 1 : 0) << online;
    }
    OverrideNetworkReach(std::nullopt);
}

}  // namespace
}  // namespace zentrox::plexcore
