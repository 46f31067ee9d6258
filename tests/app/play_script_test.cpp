#include "app/play_script.h"

#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::ThrowsMessage;

class PlayScriptTest : public EngineTest {
protected:
    void Play(std::string_view text, const std::function<void()>& eachFrame = [] {}) {
        PlayScript script(dataFolder().Write("test.play", text));
        for (script.Advance(); !script.isFinished(); script.Advance()) {
            RunFrames(1);
            eachFrame();
        }
    }
};

TEST_F(PlayScriptTest, EachLoggedLineEndsOneWait) {
    Play("# a comment\nwait 0.5\nuntil log \"tick 4\"  # frame 4\nuntil log \"tick 4\"\n",
         [] { Log::Info("tick {0}", Time::frameCount()); });
    EXPECT_EQ(Time::frameCount(), 40);
}

TEST_F(PlayScriptTest, ABlockRepeatsUntilItsWaitEndsAndFinishesThePassUnderway) {
    const int start = Time::frameCount();
    const auto tick = [start] { Log::Info("tick {0}", Time::frameCount() - start); };
    // Each pass waits six frames afresh; "tick 10" comes in the second pass, which ends at frame 13.
    Play("repeat until log \"tick 10\" within 1\n  wait 0.1\nend\n", tick);
    EXPECT_EQ(Time::frameCount() - start, 13);

    // A wait that has ended already skips the block.
    Play("repeat until no text \"never shown\"\n  wait 5\nend\n");
    EXPECT_EQ(Time::frameCount() - start, 13);
}

TEST_F(PlayScriptTest, ACheckOfTheLogFindsALineThatAWaitHasPassedOver) {
    const auto tick = [] { Log::Info("tick {0}", Time::frameCount() % 3); };
    Play("until log \"tick 2\"\nuntil log \"tick 2\"\ncheck log \"tick 1\"\ncheck log tick", tick);
    EXPECT_THAT([&] { Play("wait 0.1\ncheck log \"tick 3\"", tick); },
                ThrowsMessage<ScriptError>(
                    HasSubstr("test.play:2: check log \"tick 3\": no line of the log has held \"tick 3\"")));
}

TEST_F(PlayScriptTest, ABlockThatNeverEndsFailsAtItsOwnLineAndAFaultInsideAtItsLine) {
    const std::pair<std::string, const char*> cases[] = {
        {"repeat until log never within 0.5\n  wait 0.1\nend",
         "test.play:1: repeat until log never within 0.5: still waiting after 0.5 s"},
        {"repeat until log x\n  dance\nend", "test.play:2: dance: no such command"},
        {"wait 1\nend", "test.play:2: end: no \"repeat\" is open"},
        {"repeat wait 1\nend", "test.play:1: repeat wait 1: expected \"until\" and what to wait for"},
        {"repeat until log x\nwait 1", "test.play:1: repeat until log x: the block has no \"end\""},
        {"repeat until log x\nend now", "test.play:2: end now: did not expect \"now\""},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_THAT([&] { Play(text); }, ThrowsMessage<ScriptError>(HasSubstr(message))) << text;
    }
    EXPECT_THAT([&] { Play("repeat until log never\n  until scene title within 0.1\nend"); },
                ThrowsMessage<ScriptError>(AllOf(HasSubstr("test.play:2: until scene title within 0.1: still waiting"),
                                                 Not(HasSubstr("repeat")))));
}

TEST_F(PlayScriptTest, AFaultNamesItsLine) {
    using namespace std::string_literals;
    const std::pair<std::string, const char*> cases[] = {
        {"wait 1\ndance", "test.play:2: dance: no such command"},
        {"wait soon", "test.play:1: wait soon: expected seconds"},
        {"quit now", "did not expect \"now\""},
        {"\nuntil scene title within 1", "test.play:2: until scene title within 1: still waiting after 1 s"},
        {"wait 4e7", "wait 4e7: expected seconds from 0 to 86400, found 4e+07"},
        {"wait -1", "expected seconds from 0 to 86400, found -1"},
        {"until scene title within 1e30", "expected seconds from 0 to 86400"},
        {"wait nan", "wait nan: expected seconds, found \"nan\""},
        {"da\0nce now"s, "test.play:1: da\\x00nce now: a line may not hold control characters"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_THAT([&] { Play(text); }, ThrowsMessage<ScriptError>(HasSubstr(message)));
    }
}

TEST_F(PlayScriptTest, ALoggedErrorFailsTheScript) {
    EXPECT_THAT([&] { Play("wait 1", [] { Log::Error("broken"); }); },
                ThrowsMessage<ScriptError>(HasSubstr("test.play:1: wait 1: the game logged an error")));
    TakeErrors();
}

}  // namespace
}  // namespace zentrox
