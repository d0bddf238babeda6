#pragma once
// The device's local wall clock, provided to the scene by the application (a headless run sets
// it with --now). Game code that counts calendar days reads it instead of the system clock.

#include <chrono>

class LocalClock {
public:
    virtual ~LocalClock() = default;

    /// The local date and time now, without a time zone, to the second.
    [[nodiscard]] virtual std::chrono::local_seconds Now() const = 0;

protected:
    LocalClock() = default;
    LocalClock(const LocalClock&) = default;
    LocalClock& operator=(const LocalClock&) = default;
};
