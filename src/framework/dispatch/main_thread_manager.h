#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "framework/singletons/singleton_behaviour_dont_destroy.h"

namespace zentrox {

/// The way for work that began on another thread to reach the game.
class MainThreadManager : public SingletonBehaviourDontDestroy<MainThreadManager> {
public:
    /// From any thread. The action runs in the next frame, unless its owner is gone or inactive by then, or there is
    /// no manager. Take the `Ref` on the main thread: other threads may copy one, but not make or test one.
    static void AddAction(std::function<void()> action, Ref<Component> behavior);

    /// From the main thread. What is added while these actions run waits for the end of the next frame.
    void AddEndofFrameAction(std::function<void()> action);

protected:
    void Initialize() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    struct ConcurrencyPair {
        std::function<void()> _action;
        Ref<Component> _behavior;
    };

    Routine RunEndOfFrameActions();

    // Static, because other threads cannot ask for the instance.
    static inline std::mutex _pendingMutex;
    static inline bool _isAccepting = false;
    static inline std::vector<ConcurrencyPair> addactions;

    std::vector<std::function<void()>> _endofFrameActions;
};

}  // namespace zentrox
