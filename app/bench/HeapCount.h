#pragma once
// The number of heap allocations made so far, when the counting allocator is linked into the
// executable (the benchmark builds: PL_BUILD_BENCH). Without it nothing counts and Counting() is
// false. The counting allocator is bench/allocator/CountingAllocator.cpp.

#include <atomic>
#include <cstdint>

namespace app {

class HeapCount {
public:
    HeapCount() = delete;

    [[nodiscard]] static bool Counting() { return counting.load(std::memory_order_relaxed); }
    [[nodiscard]] static std::uint64_t AllocationsSoFar() { return allocations.load(std::memory_order_relaxed); }

    // Written by the counting allocator only.
    static inline constinit std::atomic<bool> counting{false};
    static inline constinit std::atomic<std::uint64_t> allocations{0};
};

}  // namespace app
