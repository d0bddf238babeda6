// The engine's per-frame building blocks on their own: raising an event and stepping routines.

#include <benchmark/benchmark.h>

#include <array>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"

namespace {

struct Speedometer {
    void Add(float speed) { total += speed; }
    float total = 0.0f;
};

void BM_EventRaiseWithEightHandlers(benchmark::State& state) {
    engine::Event<float> speedChanged;
    std::array<Speedometer, 8> handlers;
    for (Speedometer& handler : handlers) speedChanged.Subscribe<&Speedometer::Add>(&handler);
    for (auto _ : state) speedChanged.Raise(1.0f);
    benchmark::DoNotOptimize(handlers);
}

// Routines that wait for the next frame forever, as the game's blinking and countdowns do.
class Ticker final : public engine::Component {
public:
    static constexpr int kRoutines = 16;

    void Start() override {
        for (int i = 0; i < kRoutines; ++i) StartRoutine(Tick());
    }

    int ticks = 0;

private:
    engine::Routine Tick() {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    }
};

// One frame of a scene whose only work is Ticker::kRoutines routines resuming.
void BM_RoutineStep(benchmark::State& state) {
    engine::Scene scene;
    Ticker& ticker = scene.CreateObject("ticker").AddComponent<Ticker>();
    scene.Step(1.0f / 60.0f);
    for (auto _ : state) scene.Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(ticker.ticks);
    state.counters["routines"] = Ticker::kRoutines;
}

}  // namespace

BENCHMARK(BM_EventRaiseWithEightHandlers);
BENCHMARK(BM_RoutineStep)->Unit(benchmark::kMicrosecond);
