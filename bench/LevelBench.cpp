// Whole-level runs of the headless game: the shipped first launch (the tutorial level, played
// by its prompts) and three levels in a row with every ad filled. Compare ratios within one run.

#include <benchmark/benchmark.h>

#include <sstream>

#include "app/HeadlessRunner.h"

namespace {

void RunShippedScript(benchmark::State& state, const char* script, std::optional<sdk::AdsMode> adsMode) {
    app::HeadlessOptions options;
    options.contentDir = PL_SHIPPED_CONTENT_DIR;
    options.script = std::filesystem::path(PL_SHIPPED_CONTENT_DIR) / "scripts" / script;
    options.now = app::ParseLocalTime("2026-01-01T12:00:00");
    options.adsMode = adsMode;
    for (auto _ : state) {
        std::ostringstream out, errors;
        const app::ExitCode code = app::RunHeadless(options, out, errors);
        if (code != app::ExitCode::Success) state.SkipWithError(errors.str().c_str());
    }
}

void BM_FirstLaunchTutorialLevel(benchmark::State& state) { RunShippedScript(state, "first_launch.jsonl", std::nullopt); }
void BM_ThreeLevelsWithAds(benchmark::State& state) { RunShippedScript(state, "three_levels.jsonl", sdk::AdsMode::Always); }

}  // namespace

BENCHMARK(BM_FirstLaunchTutorialLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreeLevelsWithAds)->Unit(benchmark::kMillisecond);
