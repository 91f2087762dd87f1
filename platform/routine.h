#pragma once
// Resumable routines as C++20 coroutines. A routine runs at once until its first wait and is
// then resumed by the world in the routine phase of a later frame:
//   co_await pf::WaitSeconds{2};  // resumes in the first frame whose game time reaches +2 s
//   co_await pf::NextFrame{};     // resumes in the next frame, even while the game is paused
// Waits count scaled game time, so nothing waits out while the time scale is 0.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace pf {

using RoutineId = uint64_t;

struct WaitSeconds { double seconds; };
struct NextFrame {};

class Routine {
public:
    struct promise_type {
        double wakeAt = 0.0;        // game time at which a timed wait ends
        uint64_t wakeFrame = 0;     // earliest frame in which it may resume
        bool timed = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { std::terminate(); }

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(WaitSeconds w) noexcept;
        Suspend await_transform(NextFrame) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { reset(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    // Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return bool(handle_); }

private:
    void reset() { if (handle_) { handle_.destroy(); handle_ = {}; } }
    Handle handle_{};
};

}  // namespace pf
