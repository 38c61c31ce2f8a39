#pragma once
// Timed routines: C++20 coroutines owned by a behaviour and resumed by the frame loop.
//
//   Routine Blink() {
//       for (;;) { Toggle(); co_await WaitSeconds{0.5f}; }
//   }
//   StartRoutine(Blink());
//
// Starting a routine runs it at once up to its first wait. It stops when it returns, when its
// owner's object is deactivated or destroyed, or through StopRoutine.

#include <cstddef>
#include <cstdint>

#include "platform/core/coroutine.h"

namespace lr {

class RoutineScheduler;

/// What a suspended routine waits for.
enum class WaitKind : uint8_t { None, Frame, GameSeconds, RealSeconds, EndOfFrame, PhysicsStep };

/// The return type of every routine function. Move-only; owns the coroutine frame until it is
/// handed to StartRoutine. A Routine that is never started is destroyed unrun.
class Routine {
  public:
    struct promise_type {
        Routine get_return_object() {
            return Routine{coro::coroutine_handle<promise_type>::from_promise(*this)};
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Coroutine frames come from a free-list pool, so starting routines in play does not
        // touch the heap once the pool is warm.
        static void* operator new(size_t size);
        static void operator delete(void* p, size_t size);

        WaitKind wait = WaitKind::None;
        double wakeTime = 0;
        int64_t wakeFrame = 0;
        RoutineScheduler* scheduler = nullptr;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    /// Gives up ownership of the frame (used by the scheduler).
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_ = nullptr;
};

/// Identifies a started routine. Empty (id 0) means none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
void SuspendFor(Routine::promise_type& p, WaitKind kind, double seconds);
}

/// Waits until the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendFor(h.promise(), WaitKind::Frame, 0);
    }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of game time (resumes in the first frame at or after that moment, and never
/// in the frame it started waiting).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendFor(h.promise(), WaitKind::GameSeconds, seconds);
    }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of real (wall-clock) time.
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendFor(h.promise(), WaitKind::RealSeconds, seconds);
    }
    void await_resume() const noexcept {}
};

/// Waits until this frame's end-of-frame phase (after rendering).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendFor(h.promise(), WaitKind::EndOfFrame, 0);
    }
    void await_resume() const noexcept {}
};

/// Waits until just after the next physics step.
struct NextPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendFor(h.promise(), WaitKind::PhysicsStep, 0);
    }
    void await_resume() const noexcept {}
};

}  // namespace lr
