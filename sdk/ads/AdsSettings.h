#pragma once
// How the simulated ad network behaves: its latencies, how often it fills a request, how long a
// loaded ad stays valid and how an ad plays. Shipped in content/ads/network.json; a test run can
// replace the file or force an outcome with an AdsMode.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class ContentNode;
class ContentReport;
}  // namespace engine

namespace sdk {

struct AdFormatSettings {
    /// Seconds the ad plays; a rewarded video grants its reward when they have passed. > 0.
    float lengthSeconds = 5.0f;
    /// Seconds before the close button appears; at most lengthSeconds.
    float closeButtonSeconds = 3.0f;
};

struct AdsSettings {
    /// Seconds from Initialize to the initialised callback.
    float initializeSeconds = 0.5f;
    /// Seconds from a request to its loaded or failed callback.
    float loadSeconds = 1.5f;
    /// Share of requests that get an ad, 0..1.
    float fillRate = 0.9f;
    /// Seconds a loaded ad stays valid before it expires. > 0.
    float lifetimeSeconds = 1800.0f;
    /// Seconds a finished ad waits for its close button before it closes by itself.
    float endCardSeconds = 1.5f;
    /// Every show of a loaded ad fails to play (to exercise the game's failure path).
    bool showsFail = false;
    AdFormatSettings interstitial{5.0f, 3.0f};
    AdFormatSettings rewardedVideo{15.0f, 5.0f};
    /// What OnRewardedVideoReceivedReward reports.
    std::string rewardLabel = "coins";
    int rewardAmount = 1;
};

/// Forces an outcome for test runs: `always` fills every request, `never` fills none, `fail`
/// fills every request but every show fails to play.
enum class AdsMode { Always, Never, Fail };

/// "always", "never" or "fail"; nothing for any other text.
[[nodiscard]] std::optional<AdsMode> ParseAdsMode(std::string_view text);
void ApplyAdsMode(AdsSettings& settings, AdsMode mode);

/// Reads the settings object; problems go to the report and the defaults stand in for them.
[[nodiscard]] AdsSettings ReadAdsSettings(const engine::ContentNode& root);
/// Loads and reads a settings file such as content/ads/network.json.
[[nodiscard]] AdsSettings LoadAdsSettings(const std::filesystem::path& file, engine::ContentReport& report);

}  // namespace sdk
