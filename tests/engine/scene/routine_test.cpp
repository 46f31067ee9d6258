/*
 * Checks when routines, coroutines started on a component, resume, finish and are cut short. A
 * test component notes a mark with the current frame number at chosen points of its routines. A
 * test starts some of them, runs a few frames and compares the whole list, so both the order of
 * the waits and the frame in which they ended are checked.
 */
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Runner : public Component {
public:
    std::vector<std::string> marks;

    void Mark(std::string_view what) { marks.push_back(Format("{0}@{1}", what, Time::frameCount())); }

    Routine EveryWait() {
        Mark("start");
        co_await NextFrame{};
        Mark("frame");
        co_await NextStep{};
        Mark(Time::inStep() ? "step" : "outside a step");
        co_await EndOfFrame{};
        Mark("end");
        co_await Seconds(0.1f);
        Mark("scaled");
        co_await RealSeconds(0.1f);
        Mark("real");
        co_await Until([] { return Time::frameCount() >= 30; });
        Mark("until");
    }

    Routine Tick() {
        while (true) {
            co_await NextFrame{};
            Mark("tick");
        }
    }

    // Parameters are taken by value because the coroutine keeps them across its waits, where a
    // reference could outlive its target. With 0 frames nothing waits, so act has run by the time
    // StartRoutine returns.
    Routine After(int frames, std::function<void()> act) {
        for (; frames > 0; --frames) {
            co_await NextFrame{};
        }
        act();
    }

    // The awaited routine becomes part of this one: the mark falls in the frame in which it ends,
    // and its exception passes through here.
    Routine Then(Routine first, std::string mark) {
        co_await first;
        Mark(mark);
        co_await NextFrame{};
        Mark("later");
    }

    Routine Join(RoutineHandle other) {
        co_await other;
        Mark("joined");
    }
};

class RoutineTest : public EngineTest {
protected:
    Ref<Runner> runner = Make<Runner>("Runner");
};

TEST_F(RoutineTest, EachWaitEndsAtItsPlaceInTheFrame) {
    Time::SetScale(0.5f);
    runner->StartRoutine(runner->EveryWait());
    // At half speed 0.1 scaled seconds take 12 frames (3 to 15), while 0.1 real seconds take 6 (15
    // to 21).
    RunFrames(40);
    EXPECT_THAT(runner->marks,
                ElementsAre("start@0", "frame@1", "step@3", "end@3", "scaled@15", "real@21", "until@30"));
}

TEST_F(RoutineTest, AHandleTestsTrueOnlyWhileItsRoutineRuns) {
    EXPECT_FALSE(runner->StartRoutine(runner->After(0, [] {})));

    const RoutineHandle ticking = runner->StartRoutine(runner->Tick());
    runner->StartRoutine(runner->Join(ticking));
    RunFrames(1);
    EXPECT_TRUE(ticking);
    ticking.Stop();
    EXPECT_FALSE(ticking);
    RunFrames(2);
    // Stopping releases the joined routine too, though it resumes only in the next frame, 2.
    EXPECT_THAT(runner->marks, ElementsAre("tick@1", "joined@2"));
}

TEST_F(RoutineTest, DeactivationEndsARoutineAndDisablingDoesNot) {
    const RoutineHandle ticking = runner->StartRoutine(runner->Tick());
    runner->SetEnabled(false);
    RunFrames(1);
    runner->object().SetActive(false);
    runner->object().SetActive(true);
    // Reactivating does not revive the routine, so frame 2 adds no tick.
    RunFrames(1);
    EXPECT_FALSE(ticking);
    EXPECT_THAT(runner->marks, ElementsAre("tick@1"));
}

TEST_F(RoutineTest, ARoutineThatRemovesItsOwnerRunsOnToItsNextWait) {
    runner->StartRoutine(runner->Then(runner->After(1, [&] { runner->object().SetActive(false); }), "hidden"));
    const Ref<Runner> doomed = Make<Runner>();
    doomed->StartRoutine(doomed->Then(doomed->After(1, [&] { DestroyNow(doomed->object()); }), "destroyed"));
    RunFrames(3);
    // The mark after the deactivation is still made, but the NextFrame behind it never ends, so
    // "later" is missing.
    EXPECT_THAT(runner->marks, ElementsAre("hidden@1"));
    EXPECT_FALSE(doomed);
}

TEST_F(RoutineTest, AThrowEndsTheWholeRoutineWithOneError) {
    const auto fail = [] { throw std::runtime_error("snapped"); };
    const RoutineHandle failing = runner->StartRoutine(runner->Then(runner->After(1, fail), "unreachable"));
    runner->StartRoutine(runner->Tick());
    RunFrames(2);
    EXPECT_FALSE(failing);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Runner (Runner) routine: snapped")));
    EXPECT_THAT(runner->marks, ElementsAre("tick@1", "tick@2"));
}

}  // namespace
}  // namespace zentrox
