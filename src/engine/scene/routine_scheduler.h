#pragma once

#include "engine/scene/routine.h"

namespace zentrox {

class Component;

/// Resumes waiting routines, oldest first.
class RoutineScheduler {
public:
    enum class Phase { Step, Frame, EndOfFrame };

    /// Runs the routine up to its first wait.
    static RoutineHandle Start(Component& owner, Routine routine);
    static void Resume(Phase phase);
    /// Frees the routines that are over. Call it while their owners are still in memory.
    static void Sweep();

    static bool IsLive(const RunningRoutine& routine);

private:
    static void Run(RunningRoutine& routine);
};

}  // namespace zentrox
