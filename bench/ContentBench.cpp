#include <benchmark/benchmark.h>

#include "authoring/ContentLibrary.h"
#include "engine/content/ContentReport.h"

namespace {

// Reading and checking every file of the shipped content: most of the game's start-up.
void BM_LoadShippedContent(benchmark::State& state) {
    for (auto _ : state) {
        engine::ContentReport report;
        benchmark::DoNotOptimize(authoring::LoadContent(PL_SHIPPED_CONTENT_DIR, report));
    }
}
BENCHMARK(BM_LoadShippedContent)->Unit(benchmark::kMillisecond);

}  // namespace
