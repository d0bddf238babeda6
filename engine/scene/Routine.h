#pragma once
// Frame routines: coroutines owned by a component and stepped once per frame after Update.
//
//   engine::Routine Blink() {
//       while (true) { Toggle(); co_await engine::WaitSeconds{0.5f}; }
//   }
//   StartRoutine(Blink());
//
// The first step runs at once inside StartRoutine. `co_await NextFrame{}` resumes in the next
// frame's routine phase; `co_await WaitSeconds{t}` resumes in the first later routine phase at
// which scaled time has advanced by t (at time scale 0 it waits). After every co_await the world
// may have changed: re-check the Refs you hold.

#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/scene/RoutineFrames.h"

namespace engine {

struct RoutineWait {
    enum class Kind { NextFrame, Seconds };
    Kind kind = Kind::NextFrame;
    float seconds = 0.0f;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr failure;

        // Frames are reused, so starting a routine during play allocates nothing once a routine
        // of its size has run before.
        static void* operator new(std::size_t size) { return RoutineFrames::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { RoutineFrames::Free(frame, size); }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// Hands the coroutine frame over to the scheduler.
    [[nodiscard]] Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }

    Handle _handle;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        handle.promise().wait = {RoutineWait::Kind::NextFrame, 0.0f};
    }
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        handle.promise().wait = {RoutineWait::Kind::Seconds, seconds};
    }
    void await_resume() const noexcept {}
};

/// Names a started routine; stays valid (and harmless) after the routine has ended.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class Component;
class Time;

/// Steps every running routine in start order.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    [[nodiscard]] bool IsRunning(RoutineHandle handle) const;
    [[nodiscard]] std::size_t RunningCount() const;

    /// The routine phase of a frame.
    void Step();
    /// Frees the frames of routines that ended or were stopped.
    void Compact();

private:
    struct Entry {
        std::uint64_t id;
        const Component* owner;
        Routine::Handle handle;
        std::int64_t awaitedInFrame;
        double resumeAtScaledTime;
        bool stopped;
        bool running;
    };

    void Resume(std::size_t index);

    const Time& _time;
    std::vector<Entry> _entries;
    std::vector<Routine::Handle> _doomed;
    std::uint64_t _nextId = 1;
};

}  // namespace engine
