/*
 * Runs coroutines on behalf of components. Start runs a routine at once up to its first wait, and
 * Resume, called for a phase, continues the routines whose wait is over. A wait is recorded in the
 * shared RunningRoutine together with the innermost coroutine, so a nested call is continued
 * directly. Stopping merely marks a routine; Sweep later destroys its coroutine and shortens the
 * list.
 */
#include "engine/scene/routine.h"

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/component.h"
#include "engine/scene/routine_scheduler.h"

namespace zentrox {

using Phase = RoutineScheduler::Phase;

/// A started routine and what its innermost call is waiting for.
struct RunningRoutine : Referent {
    // Every part must be met. The defaults are met from the outset, so a wait sets just the parts
    // it needs, and a new routine can run at once.
    struct Wait {
        Phase phase = Phase::Frame;
        int afterFrame = -1;
        int afterStep = -1;
        double scaledDeadline = 0;
        double unscaledDeadline = 0;
        std::function<bool()> condition;

        bool IsOver() const {
            // Absorbs rounding in the clock: a deadline of 0.5 counts as reached at 0.4999995.
            constexpr double kRounding = 1e-6;
            return Time::frameCount() > afterFrame && Time::stepCount() > afterStep &&
                   Time::exactNow() + kRounding >= scaledDeadline &&
                   Time::exactUnscaledNow() + kRounding >= unscaledDeadline && (!condition || condition());
        }
    };

    Routine outermost;
    Routine::Handle innermost;
    Wait wait;
    Ref<Component> owner;
    uint32_t ownerEpoch = 0;
    bool isOver = false;
};

namespace {

[[clang::no_destroy]] std::vector<std::unique_ptr<RunningRoutine>> routines;

void Suspend(Routine::Handle routine, RunningRoutine::Wait wait) {
    RunningRoutine& running = *routine.promise().running;
    running.innermost = routine;
    running.wait = std::move(wait);
}

}  // namespace

// The awaited routine joins its caller's RunningRoutine. Returning its handle makes it run at once
// in place of the caller.
Routine::Handle Routine::await_suspend(Handle caller) {
    _handle.promise().running = caller.promise().running;
    _handle.promise().caller = caller;
    return _handle;
}

void Routine::await_resume() const {
    // Passes an exception of the awaited routine on to its caller.
    if (_handle && _handle.promise().error) {
        std::rethrow_exception(_handle.promise().error);
    }
}

// Awaited in frame 7, this is over from frame 8, since 8 > 7.
void NextFrame::await_suspend(Routine::Handle routine) const { Suspend(routine, {.afterFrame = Time::frameCount()}); }

void NextStep::await_suspend(Routine::Handle routine) const {
    Suspend(routine, {.phase = Phase::Step, .afterStep = Time::stepCount()});
}

// No frame is recorded, so the wait can end in the EndOfFrame phase of the same frame.
void EndOfFrame::await_suspend(Routine::Handle routine) const { Suspend(routine, {.phase = Phase::EndOfFrame}); }

void Seconds::await_suspend(Routine::Handle routine) const {
    // `afterFrame` makes even zero seconds last until the next frame.
    Suspend(routine, {.afterFrame = Time::frameCount(), .scaledDeadline = Time::exactNow() + seconds});
}

void RealSeconds::await_suspend(Routine::Handle routine) const {
    Suspend(routine, {.afterFrame = Time::frameCount(), .unscaledDeadline = Time::exactUnscaledNow() + seconds});
}

void Until::await_suspend(Routine::Handle routine) {
    Suspend(routine, {.afterFrame = Time::frameCount(), .condition = std::move(condition)});
}

RoutineHandle::operator bool() const { return _routine && RoutineScheduler::IsLive(*_routine); }

void RoutineHandle::Stop() const {
    if (_routine) {
        _routine->isOver = true;
    }
}

bool RoutineScheduler::IsLive(const RunningRoutine& routine) {
    // Once the owner's epoch changes, the routines it started before are dead, without a walk over
    // the list.
    return !routine.isOver && routine.owner && routine.owner->_routineEpoch == routine.ownerEpoch;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (routine.await_ready()) {
        return {};
    }
    if (!owner.object().activeInHierarchy() || owner.isDestroyed()) {
        Log::Warning("{0}: a routine cannot start on an inactive object", owner.Describe());
        return {};
    }
    // Held by pointer, so that this reference survives when the routine starts another and the
    // list grows.
    RunningRoutine& running = *routines.emplace_back(std::make_unique<RunningRoutine>());
    running.owner = owner;
    running.ownerEpoch = owner._routineEpoch;
    running.innermost = routine._handle;
    // Must precede Run, because Suspend finds the RunningRoutine through the promise.
    running.innermost.promise().running = &running;
    running.outermost = std::move(routine);
    Run(running);

    RoutineHandle handle;
    handle._routine = running;
    return handle;
}

void RoutineScheduler::Run(RunningRoutine& routine) {
    const bool isSound = Guarded(*routine.owner, "routine", [&routine] {
        if (routine.wait.IsOver()) {
            routine.innermost.resume();
            // Rethrows an error of the outermost routine within Guarded, which then reports
            // failure, and the routine is over.
            routine.outermost.await_resume();
        }
    });
    if (!isSound || routine.outermost.await_ready()) {
        routine.isOver = true;
    }
}

void RoutineScheduler::Resume(Phase phase) {
    // Routines that start during the walk have just run, and wait for their next turn.
    const size_t count = routines.size();
    // Entries are erased in Sweep alone, so the indices hold while routines start and stop.
    for (size_t index = 0; index < count; ++index) {
        RunningRoutine& routine = *routines[index];
        if (routine.wait.phase == phase && IsLive(routine)) {
            Run(routine);
        }
    }
}

void RoutineScheduler::Sweep() {
    // The destructors of a routine's locals may start routines, so they run before the list is touched.
    for (size_t index = 0; index < routines.size(); ++index) {
        if (RunningRoutine& routine = *routines[index]; !IsLive(routine)) {
            // Destroys the coroutine. An empty routine counts as ready, which is how the erasure
            // below picks it out. One that dies after its turn in this loop stays until the next
            // Sweep.
            routine.outermost = {};
        }
    }
    std::erase_if(routines, [](const auto& routine) { return routine->outermost.await_ready(); });
}

}  // namespace zentrox
