// Fuzzes the ad network's settings file: it is read as a run reads it and, when it has no
// problems, drives the simulated ad SDK through both ad formats (initialise, request, show, watch
// to the end, close) so that every setting is used. Reading records problems and never throws;
// nothing may crash.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentReport.h"
#include "engine/scene/Scene.h"
#include "fuzz/FuzzInput.h"
#include "sdk/ads/AdsSdk.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 30.0f;
// Long enough for the shipped settings' slowest path: start-up, a load and a whole rewarded video.
constexpr int kFramesPerPhase = 30 * 25;

void RunFrames(sdk::AdsSdk& ads, int frames) {
    for (int frame = 0; frame < frames; ++frame) ads.Update(kFrameSeconds);
}

void PlayEveryFormat(const sdk::AdsSettings& settings) {
    engine::Scene scene(1);  // the ad screen is built in the current scene
    sdk::AdsSdk ads(settings, 1);
    const std::string interstitial = "interstitial";
    const std::string video = "video";
    ads.Initialize(interstitial);
    ads.LoadInterstitialPluginsForAdUnits({interstitial});
    ads.LoadRewardedVideoPluginsForAdUnits({video});
    RunFrames(ads, kFramesPerPhase);
    ads.RequestInterstitial(interstitial);
    ads.RequestRewardedVideo(video);
    RunFrames(ads, kFramesPerPhase);
    ads.ShowInterstitial(interstitial);
    RunFrames(ads, kFramesPerPhase);
    ads.ShowRewardedVideo(video);
    RunFrames(ads, kFramesPerPhase);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ContentReport report;
    const auto document = engine::ParseJson("network.json", fuzz::AsText(data, size), report);
    if (!document) return 0;
    const sdk::AdsSettings settings = sdk::ReadAdsSettings(document->Root(report));
    static_cast<void>(report.Format());
    if (!report.HasErrors()) PlayEveryFormat(settings);
    return 0;
}
