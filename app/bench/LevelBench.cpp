/*
 * Times one level frame by frame and turns the records into a report. RunLevelBench first
 * stretches the level when a car count is given, drives it through a LevelDrive until the car
 * moves, and then records each frame's cost, heap allocations and cars alive until the level
 * finishes or the frame budget is spent. PrintLevelBench and DriveAllocationProblem read the
 * finished result and leave it unchanged; both ask DriveFrames where the drive ends. Costs are
 * stored as whole nanoseconds and become seconds or microseconds when a figure is worked out.
 */
#include "app/bench/LevelBench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <limits>

#include <sys/resource.h>

#include "app/bench/HeapCount.h"
#include "app/bench/LevelDrive.h"
#include "app/bench/StretchedLevel.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int64_t kStressFrames = 1200;      // a stretched level would take an hour to finish
constexpr std::int64_t kMostFrames = 60 * 60 * 10; // ten minutes of game time

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Clamped before it is narrowed, because 32 bits hold about 4.29 s in nanoseconds: a frame of 5 s
// is recorded as 4294967295, where a plain cast would wrap it to about 0.7 s.
std::uint32_t NanosecondsSince(Clock::time_point start) {
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(nanoseconds, 0, std::numeric_limits<std::uint32_t>::max()));
}

double Seconds(std::uint32_t nanoseconds) {
    return std::chrono::duration<double>(std::chrono::nanoseconds(nanoseconds)).count();
}

long PeakMemoryKilobytes() {
    rusage usage{};
    // This is the high-water mark of the whole process, so it also covers start-up and, with a car
    // count, the counting drive made by RoadCopiesForCars.
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // kilobytes on Linux
}

/// In seconds.
double Percentile(std::vector<std::uint32_t> nanoseconds, double fraction) {
    if (nanoseconds.empty()) return 0.0;
    // The vector is this function's own copy, so sorting it leaves the caller's frames in play
    // order, which the early and late thirds depend on.
    std::sort(nanoseconds.begin(), nanoseconds.end());
    // Nearest rank, counted from 1: of 10 frames, 0.5 gives rank 5 (index 4) and 0.99 gives
    // ceil(9.9) = 10, the worst frame. The clamp keeps a fraction of 0 on the first element and a
    // rank past the end on the last.
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(nanoseconds.size())));
    return Seconds(nanoseconds[std::clamp<std::size_t>(rank, 1, nanoseconds.size()) - 1]);
}

/// The number of cars alive in the middle measured frame, were the frames sorted by it, from
/// how many frames had each number.
int MedianCarsAlive(const std::vector<std::size_t>& framesByCarsAlive, std::size_t frames) {
    std::size_t seen = 0;
    for (std::size_t cars = 0; cars < framesByCarsAlive.size(); ++cars) {
        seen += framesByCarsAlive[cars];
        // The running count finds the middle without listing the frames: for {2, 1, 4} over 7
        // frames it goes 2, 3, 7, and 7 is the first above 3, so the median is 2 cars. With an
        // even number of frames this picks the upper of the two middle ones.
        if (seen > frames / 2) return static_cast<int>(cars);
    }
    return 0;
}

double Microseconds(double seconds) { return seconds * 1e6; }

}  // namespace

std::size_t LevelBenchResult::DriveFrames() const {
    const std::size_t frames = frameNanoseconds.size();
    // 600 measured frames give 599 when the level finished and 600 when the budget ended the run.
    // The test for zero keeps the unsigned subtraction from wrapping when nothing was measured.
    return levelFinished && frames > 0 ? frames - 1 : frames;
}

std::string DriveAllocationProblem(const LevelBenchResult& result) {
    std::uint64_t allocations = 0;
    std::size_t framesAllocating = 0;
    std::size_t firstFrame = 0;
    for (const AllocatingFrame& allocating : result.allocatingFrames) {
        // The entries are in ascending frame order, so the first one outside the drive ends the
        // search.
        if (allocating.frame >= result.DriveFrames()) break;
        // The records count frames from 0 and the message counts them from 1.
        if (framesAllocating == 0) firstFrame = allocating.frame + 1;
        allocations += allocating.allocations;
        ++framesAllocating;
    }
    if (allocations == 0) return {};
    return "the drive allocated " + std::to_string(allocations) + " times on the heap in " +
           std::to_string(framesAllocating) + " of its " + std::to_string(result.DriveFrames()) +
           " frames, first in frame " + std::to_string(firstFrame) +
           "; find the allocations with a breakpoint on operator new during the drive and build what "
           "they make before the drive";
}

LevelBenchResult RunLevelBench(const LevelBenchOptions& options) {
    LevelBenchResult result;
    // Declared before `run` so that it is destroyed after it: the drive is given this object's
    // directory to play from.
    std::optional<StretchedLevel> stretched;
    if (options.cars) {
        result.roadCopies = RoadCopiesForCars(options.contentDir, options.level, *options.cars, options.frameSeconds);
        stretched.emplace(options.contentDir, options.level, result.roadCopies);
    }
    // An explicit frame count wins even with cars. Otherwise the default is 1200 frames, which is
    // 20 s at 60 frames per second, or 36000 for a level in its normal length.
    const std::int64_t frameBudget = options.frames.value_or(options.cars ? kStressFrames : kMostFrames);

    // The counting drive and the content copy are done by now, so start-up time covers just
    // building the session and its first frame.
    const Clock::time_point startup = Clock::now();
    LevelDrive run(stretched ? stretched->ContentDir() : options.contentDir, options.level, options.frameSeconds);
    // Run apart from the loop below so that start-up time ends after exactly one frame. Neither
    // this frame nor those up to the moving car enter the records.
    run.RunFrame();
    result.startupSeconds = SecondsSince(startup);
    while (!run.Driving()) run.RunFrame();

    result.allocationsCounted = HeapCount::Counting();
    std::vector<std::uint32_t>& frames = result.frameNanoseconds;
    // The push_back in the loop runs between the two heap counts, so reserving room for up to
    // 36000 frames (144000 bytes) keeps the vector's growth from being counted as a frame's own
    // allocation. The cap stops a very large budget from claiming its memory up front.
    frames.reserve(static_cast<std::size_t>(std::min(frameBudget, kMostFrames)));
    std::vector<std::size_t> framesByCarsAlive;
    // Whatever the records allocate as they grow falls between two frames' counts.
    while (static_cast<std::int64_t>(frames.size()) < frameBudget && !run.Finished()) {
        const std::uint64_t allocationsBefore = HeapCount::AllocationsSoFar();
        const Clock::time_point start = Clock::now();
        run.RunFrame();
        frames.push_back(NanosecondsSince(start));
        const std::uint64_t allocations = HeapCount::AllocationsSoFar() - allocationsBefore;
        if (allocations > 0) result.allocatingFrames.push_back({frames.size() - 1, allocations});
        const auto cars = static_cast<std::size_t>(std::max(run.CarsAlive(), 0));
        // The histogram grows just to the highest count seen, so its size less one is the peak: a
        // first frame with 3 cars makes it 4 long.
        if (cars >= framesByCarsAlive.size()) framesByCarsAlive.resize(cars + 1);
        ++framesByCarsAlive[cars];
    }
    // Asked after the loop, so a level that finishes on the last frame of the budget still counts
    // as finished and DriveFrames leaves that frame out.
    result.levelFinished = run.Finished();
    // With no measured frame the histogram is empty and the peak would come out as -1; both counts
    // keep their 0 instead.
    if (!frames.empty()) {
        result.peakCarsAlive = static_cast<int>(framesByCarsAlive.size()) - 1;
        result.medianCarsAlive = MedianCarsAlive(framesByCarsAlive, frames.size());
    }
    result.peakMemoryKilobytes = PeakMemoryKilobytes();
    return result;
}

void PrintLevelBench(const LevelBenchOptions& options, const LevelBenchResult& result, std::ostream& out) {
    const std::vector<std::uint32_t>& frames = result.frameNanoseconds;
    // Whole division: 100 frames give the first 33 and the last 33, with 34 between them in
    // neither. Below 3 frames both thirds are empty and their medians print as 0.0.
    const std::size_t third = frames.size() / 3;
    const std::vector<std::uint32_t> early(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(third));
    const std::vector<std::uint32_t> late(frames.end() - static_cast<std::ptrdiff_t>(third), frames.end());
    double total = 0.0;
    for (const std::uint32_t nanoseconds : frames) total += Seconds(nanoseconds);
    std::uint64_t allocations = 0;
    std::uint64_t drive = 0;
    std::uint64_t mostInAFrame = 0;
    for (const AllocatingFrame& allocating : result.allocatingFrames) {
        allocations += allocating.allocations;
        if (allocating.frame < result.DriveFrames()) drive += allocating.allocations;
        mostInAFrame = std::max(mostInAFrame, allocating.allocations);
    }
    const std::size_t framesAllocating = result.allocatingFrames.size();

    // These settings stay on the stream, so the allocation lines, which switch to two decimals,
    // set one decimal again at their end.
    out << std::fixed << std::setprecision(1);
    out << "Level bench: " << options.level;
    if (options.cars) out << " with about " << *options.cars << " cars (road laid " << result.roadCopies << " times)";
    out << ", " << frames.size() << " frames of " << Microseconds(options.frameSeconds) / 1000.0 << " ms"
        << (result.levelFinished ? " (to the finish)" : " (the level goes on)") << '\n';
    out << "  start-up to first frame: " << result.startupSeconds * 1000.0 << " ms\n";
    // The rate comes from the summed frame costs and not from the fixed step: 600 frames that took
    // 1.5 s in all give 400.0.
    out << "  frames per second:       " << (total > 0.0 ? static_cast<double>(frames.size()) / total : 0.0) << '\n';
    out << "  frame cost:              median " << Microseconds(Percentile(frames, 0.5)) << " us, p99 "
        << Microseconds(Percentile(frames, 0.99)) << " us, worst " << Microseconds(Percentile(frames, 1.0))
        << " us\n";
    out << "  early and late thirds:   median " << Microseconds(Percentile(early, 0.5)) << " us, then "
        << Microseconds(Percentile(late, 0.5)) << " us\n";
    if (result.allocationsCounted) {
        out << "  heap allocations:        " << std::setprecision(2)
            << (frames.empty() ? 0.0 : static_cast<double>(allocations) / static_cast<double>(frames.size()))
            << " per frame (" << allocations << " in all, in " << framesAllocating << " frames, at most "
            << mostInAFrame << " in one)\n";
        out << "    of which in the drive: " << drive << " (the frames before the finish)\n" << std::setprecision(1);
    } else {
        out << "  heap allocations:        not counted (this build has no counting allocator; build with "
               "PL_BUILD_BENCH=ON)\n";
    }
    out << "  cars alive:              median " << result.medianCarsAlive << ", peak " << result.peakCarsAlive << '\n';
    out << "  peak memory:             " << static_cast<double>(result.peakMemoryKilobytes) / 1024.0 << " MB\n";
}

}  // namespace app
