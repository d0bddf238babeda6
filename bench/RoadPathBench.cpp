#include <benchmark/benchmark.h>

#include <cmath>

#include "bezier/RoadPath.h"

namespace {

// A 3 km level road winding left and right and up and down, with smooth handles.
bezier::RoadPath LevelRoad() {
    bezier::RoadPathDescription description;
    for (int i = 0; i <= 30; ++i) {
        const float x = static_cast<float>(i);
        description.anchors.push_back({{40.0f * std::sin(0.7f * x), 8.0f * std::sin(0.3f * x), 100.0f * x}, {}, {}});
    }
    return bezier::RoadPath(description);
}

// Distances walk the whole road in uneven steps, as a field of cars spread along it would.
template <typename Sampler>
void SampleAlongTheRoad(benchmark::State& state, Sampler sample) {
    const bezier::RoadPath path = LevelRoad();
    const float length = path.Length();
    float distance = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sample(path, distance));
        distance += 37.3f;
        if (distance > length) distance -= length;
    }
}

void BM_RoadPathSample(benchmark::State& state) {
    SampleAlongTheRoad(state, [](const bezier::RoadPath& path, float d) { return path.SampleAtDistance(d); });
}
BENCHMARK(BM_RoadPathSample);

void BM_RoadPathPoint(benchmark::State& state) {
    SampleAlongTheRoad(state, [](const bezier::RoadPath& path, float d) { return path.GetPointAtDistance(d); });
}
BENCHMARK(BM_RoadPathPoint);

void BM_RoadPathBuild(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(LevelRoad());
}
BENCHMARK(BM_RoadPathBuild)->Unit(benchmark::kMillisecond);

}  // namespace
