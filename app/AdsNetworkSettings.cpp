/*
 * Reads the ad settings from the given file or the content's own, then applies the forced mode
 * last, on top of what was read.
 */
#include "app/AdsNetworkSettings.h"

namespace app {

sdk::AdsSettings LoadAdsNetworkSettings(const std::filesystem::path& contentDir,
                                        const std::optional<std::filesystem::path>& file,
                                        std::optional<sdk::AdsMode> mode, engine::ContentReport& report) {
    sdk::AdsSettings settings = sdk::LoadAdsSettings(file.value_or(contentDir / "ads" / "network.json"), report);
    if (mode) sdk::ApplyAdsMode(settings, *mode);
    return settings;
}

}  // namespace app
