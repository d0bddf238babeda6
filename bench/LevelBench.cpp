// Whole-level runs of the headless game: the shipped first launch (the tutorial level, played
// by its prompts), three levels in a row with every ad filled, and single frames of the standard
// level's drive. Compare ratios within one run.

#include <benchmark/benchmark.h>

#include <sstream>

#include "app/HeadlessRunner.h"
#include "app/bench/LevelDrive.h"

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

// A frame of the level after the tutorial, from the moment the car drives: spawns, overtakes and
// crashes included.
void BM_StandardLevelFrame(benchmark::State& state) {
    app::LevelDrive drive(PL_SHIPPED_CONTENT_DIR, "level_1", 1.0 / 60.0);
    while (!drive.Driving()) drive.RunFrame();
    for (auto _ : state) drive.RunFrame();
}

}  // namespace

BENCHMARK(BM_StandardLevelFrame)->Iterations(1200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstLaunchTutorialLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreeLevelsWithAds)->Unit(benchmark::kMillisecond);
