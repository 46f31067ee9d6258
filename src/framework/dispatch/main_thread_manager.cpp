/*
 * Keeps two queues: a static one behind a mutex that the frame hook empties, and a main-thread one
 * that a routine empties at the frame's end. The static queue accepts actions only between
 * `Initialize` and the instance's `OnDestroy`.
 */
#include "framework/dispatch/main_thread_manager.h"

namespace zentrox {

REGISTER_COMPONENT(MainThreadManager);

void MainThreadManager::Initialize() {
    const std::scoped_lock lock(_pendingMutex);
    _isAccepting = true;
}

void MainThreadManager::OnDestroy() {
    // The destruction of a duplicate must not close the queue of the live instance.
    if (Instance() == this) {
        const std::scoped_lock lock(_pendingMutex);
        _isAccepting = false;
        addactions.clear();
    }
    SingletonBehaviourDontDestroy::OnDestroy();
}

void MainThreadManager::AddAction(std::function<void()> action, Ref<Component> behavior) {
    const std::scoped_lock lock(_pendingMutex);
    if (_isAccepting) {
        addactions.push_back({std::move(action), behavior});
    }
}

void MainThreadManager::OnFrame() {
    std::vector<ConcurrencyPair> actions;
    {
        const std::scoped_lock lock(_pendingMutex);
        // Swapping lets the actions run without the lock, so one of them can call `AddAction`
        // without a deadlock.
        actions.swap(addactions);
    }
    for (const auto& [action, owner] : actions) {
        if (owner && owner->isActiveAndEnabled()) {
            Guarded(*owner, "AddAction", action);
        }
    }
}

void MainThreadManager::AddEndofFrameAction(std::function<void()> action) {
    if (_endofFrameActions.empty()) {
        StartRoutine(RunEndOfFrameActions());
    }
    _endofFrameActions.push_back(std::move(action));
}

Routine MainThreadManager::RunEndOfFrameActions() {
    co_await EndOfFrame{};
    // Emptied before the actions run, so an action that adds another finds the queue empty and
    // starts a new routine.
    for (const std::function<void()>& action : std::exchange(_endofFrameActions, {})) {
        Guarded(*this, "AddEndofFrameAction", action);
    }
}

}  // namespace zentrox
