#include "app/bench/LevelBench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <numeric>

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

long PeakMemoryKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // kilobytes on Linux
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

double Microseconds(double seconds) { return seconds * 1e6; }

}  // namespace

std::size_t LevelBenchResult::DriveFrames() const {
    const std::size_t frames = frameAllocations.size();
    return levelFinished && frames > 0 ? frames - 1 : frames;
}

std::string DriveAllocationProblem(const LevelBenchResult& result) {
    std::uint64_t allocations = 0;
    std::size_t framesAllocating = 0;
    std::size_t firstFrame = 0;
    for (std::size_t frame = 0; frame < result.DriveFrames(); ++frame) {
        const std::uint64_t count = result.frameAllocations[frame];
        if (count == 0) continue;
        if (framesAllocating == 0) firstFrame = frame + 1;
        allocations += count;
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
    std::optional<StretchedLevel> stretched;
    if (options.cars) {
        result.roadCopies = RoadCopiesForCars(options.contentDir, options.level, *options.cars, options.frameSeconds);
        stretched.emplace(options.contentDir, options.level, result.roadCopies);
    }
    const std::int64_t frameBudget = options.frames.value_or(options.cars ? kStressFrames : kMostFrames);

    const Clock::time_point startup = Clock::now();
    LevelDrive run(stretched ? stretched->ContentDir() : options.contentDir, options.level, options.frameSeconds);
    run.RunFrame();
    result.startupSeconds = SecondsSince(startup);
    while (!run.Driving()) run.RunFrame();

    result.allocationsCounted = HeapCount::Counting();
    std::vector<int> carsAlive;
    result.frameSeconds.reserve(static_cast<std::size_t>(std::min(frameBudget, kMostFrames)));
    result.frameAllocations.reserve(result.frameSeconds.capacity());
    carsAlive.reserve(result.frameSeconds.capacity());
    while (static_cast<std::int64_t>(result.frameSeconds.size()) < frameBudget && !run.Finished()) {
        const std::uint64_t allocationsBefore = HeapCount::AllocationsSoFar();
        const Clock::time_point start = Clock::now();
        run.RunFrame();
        result.frameSeconds.push_back(SecondsSince(start));
        result.frameAllocations.push_back(HeapCount::AllocationsSoFar() - allocationsBefore);
        carsAlive.push_back(run.CarsAlive());
    }
    result.levelFinished = run.Finished();
    if (!carsAlive.empty()) {
        result.peakCarsAlive = *std::max_element(carsAlive.begin(), carsAlive.end());
        std::nth_element(carsAlive.begin(), carsAlive.begin() + static_cast<std::ptrdiff_t>(carsAlive.size() / 2),
                         carsAlive.end());
        result.medianCarsAlive = carsAlive[carsAlive.size() / 2];
    }
    result.peakMemoryKilobytes = PeakMemoryKilobytes();
    return result;
}

void PrintLevelBench(const LevelBenchOptions& options, const LevelBenchResult& result, std::ostream& out) {
    const std::vector<double>& frames = result.frameSeconds;
    const std::size_t third = frames.size() / 3;
    const std::vector<double> early(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(third));
    const std::vector<double> late(frames.end() - static_cast<std::ptrdiff_t>(third), frames.end());
    double total = 0.0;
    for (const double seconds : frames) total += seconds;
    std::uint64_t allocations = 0;
    std::size_t framesAllocating = 0;
    std::uint64_t mostInAFrame = 0;
    for (const std::uint64_t count : result.frameAllocations) {
        allocations += count;
        if (count > 0) ++framesAllocating;
        mostInAFrame = std::max(mostInAFrame, count);
    }

    out << std::fixed << std::setprecision(1);
    out << "Level bench: " << options.level;
    if (options.cars) out << " with about " << *options.cars << " cars (road laid " << result.roadCopies << " times)";
    out << ", " << frames.size() << " frames of " << Microseconds(options.frameSeconds) / 1000.0 << " ms"
        << (result.levelFinished ? " (to the finish)" : " (the level goes on)") << '\n';
    out << "  start-up to first frame: " << result.startupSeconds * 1000.0 << " ms\n";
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
        const std::uint64_t drive = std::accumulate(
            result.frameAllocations.begin(),
            result.frameAllocations.begin() + static_cast<std::ptrdiff_t>(result.DriveFrames()), std::uint64_t{0});
        out << "    of which in the drive: " << drive << " (the frames before the finish)\n" << std::setprecision(1);
    } else {
        out << "  heap allocations:        not counted (this build has no counting allocator; build with "
               "PL_BUILD_BENCH=ON)\n";
    }
    out << "  cars alive:              median " << result.medianCarsAlive << ", peak " << result.peakCarsAlive << '\n';
    out << "  peak memory:             " << static_cast<double>(result.peakMemoryKilobytes) / 1024.0 << " MB\n";
}

}  // namespace app
