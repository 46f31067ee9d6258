#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/ref.h"

namespace zentrox {

struct RunningRoutine;

/// Work that a component spreads over frames: a coroutine that does nothing until it is started
/// (`Component::StartRoutine`) or awaited by another routine, which then carries on as soon as it ends.
///
/// It outlives its caller's stack, so it takes its parameters by value and is never a lambda with captures.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        /// Hands control back to the routine that awaited this one.
        struct ReturnToCaller : std::suspend_always {
            std::coroutine_handle<> await_suspend(Handle ended) noexcept { return ended.promise().caller; }
        };

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        ReturnToCaller final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        RunningRoutine* running = nullptr;
        std::coroutine_handle<> caller = std::noop_coroutine();
        std::exception_ptr error;
    };

    /// A routine with nothing to do.
    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}

    Routine& operator=(Routine other) noexcept {
        std::swap(_handle, other._handle);
        return *this;
    }

    ~Routine() {
        if (_handle) {
            _handle.destroy();
        }
    }

    bool await_ready() const { return !_handle || _handle.done(); }
    Handle await_suspend(Handle caller);
    void await_resume() const;

private:
    friend class RoutineScheduler;

    explicit Routine(Handle handle) : _handle(handle) {}

    Handle _handle;
};

/// Waits for the routines' turn in the next frame, after the frame hooks.
struct NextFrame : std::suspend_always {
    void await_suspend(Routine::Handle routine) const;
};

/// Waits for the end of the next physics step.
struct NextStep : std::suspend_always {
    void await_suspend(Routine::Handle routine) const;
};

/// Waits until the frame has been drawn.
struct EndOfFrame : std::suspend_always {
    void await_suspend(Routine::Handle routine) const;
};

/// Waits on the scaled clock, and at least until the next frame.
struct Seconds : std::suspend_always {
    explicit Seconds(float seconds) : seconds(seconds) {}
    void await_suspend(Routine::Handle routine) const;

    float seconds;
};

/// Waits on the clock that ignores the time scale, and at least until the next frame.
struct RealSeconds : std::suspend_always {
    explicit RealSeconds(float seconds) : seconds(seconds) {}
    void await_suspend(Routine::Handle routine) const;

    float seconds;
};

/// Goes on at once if the condition holds; otherwise tests it once a frame.
struct Until : std::suspend_always {
    explicit Until(std::function<bool()> condition) : condition(std::move(condition)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle routine);

    std::function<bool()> condition;
};

inline Until While(std::function<bool()> condition) { return Until(std::not_fn(std::move(condition))); }

/// A started routine. It tests true until the routine ends or is stopped, and can be awaited.
class RoutineHandle {
public:
    RoutineHandle() = default;

    explicit operator bool() const;
    /// Does nothing when the routine is over. A routine that stops itself runs on to its next wait.
    void Stop() const;

    Until operator co_await() const {
        return While([handle = *this] { return static_cast<bool>(handle); });
    }

private:
    friend class RoutineScheduler;

    Ref<RunningRoutine> _routine;
};

}  // namespace zentrox
