#pragma once
// `passing-lane bench`: a whole level, headless at a fixed step, timed frame by frame (the drive is
// LevelDrive's). Frames are measured from the moment the car drives until the level finishes or
// the frame budget is spent.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/bench/StretchedLevel.h"

namespace app {

struct LevelBenchOptions {
    std::filesystem::path contentDir;
    /// A level of the content's play order, by file name.
    std::string level = kDefaultStressLevel;
    /// A stress variant: the level's road repeated until about this many traffic cars are alive.
    std::optional<int> cars;
    /// Stop after this many measured frames, even when the level goes on.
    std::optional<std::int64_t> frames;
    double frameSeconds = 1.0 / 60.0;
    /// Report failure when a frame of the drive allocates (the frame that finishes the level,
    /// with its result, analytics and stored progress, is not part of the drive).
    bool failOnAllocation = false;
};

/// A measured frame that allocated on the heap, and how many times.
struct AllocatingFrame {
    std::size_t frame = 0;  // from 0, the first measured frame
    std::uint64_t allocations = 0;
};

/// The records are kept small (four bytes a frame) so that a long level's records barely show
/// in the peak memory they are there to measure.
struct LevelBenchResult {
    double startupSeconds = 0.0;  // building the session up to the end of the first frame
    /// Each measured frame's cost in nanoseconds; a frame of more than four seconds holds the
    /// most this can.
    std::vector<std::uint32_t> frameNanoseconds;
    /// The measured frames that allocated, in order (in a drive that allocates nothing, only the
    /// frame that finishes the level).
    std::vector<AllocatingFrame> allocatingFrames;
    bool allocationsCounted = false;
    /// Frames of the drive, before the level finished: the frame that finishes it is the last
    /// measured one when levelFinished.
    [[nodiscard]] std::size_t DriveFrames() const;
    int peakCarsAlive = 0;
    int medianCarsAlive = 0;
    int roadCopies = 1;
    bool levelFinished = false;
    long peakMemoryKilobytes = 0;
};

/// Runs the level as `options` say. Throws RunFailure when the run cannot start or the level
/// cannot be reached.
[[nodiscard]] LevelBenchResult RunLevelBench(const LevelBenchOptions& options);

/// Frames per second, median, 99th percentile and worst frame, the early and late thirds of the
/// level, allocations per frame, cars alive and peak memory, one a line.
void PrintLevelBench(const LevelBenchOptions& options, const LevelBenchResult& result, std::ostream& out);

/// What the drive allocated, for --fail-on-allocation: empty when nothing, else a message
/// naming how many allocations, in how many frames, the first of them.
[[nodiscard]] std::string DriveAllocationProblem(const LevelBenchResult& result);

}  // namespace app
