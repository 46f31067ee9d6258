#pragma once

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

/// Raises an event after the ordinary hooks of each kind, for work that must see what all of them have done.
class FinalUpdateManager : public SingletonBehaviour<FinalUpdateManager> {
public:
    static constexpr int kPriority = 10000;

    Event<> fixedUpdate;        ///< in each physics step, just before the solver
    Event<> updates;            ///< after the frame hooks
    Event<> lateUpdate;         ///< after the late hooks
    Event<> endofFrameUpdates;  ///< after the frame has been drawn

protected:
    void Initialize() override { StartRoutine(RaiseAtEndOfFrames()); }
    void OnStep() override { fixedUpdate.Raise(); }
    void OnFrame() override { updates.Raise(); }
    void OnLateFrame() override { lateUpdate.Raise(); }

private:
    Routine RaiseAtEndOfFrames();
};

}  // namespace zentrox
