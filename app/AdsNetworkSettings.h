#pragma once
// How the simulated ad network behaves in a run: the content's ads/network.json, or the file
// given instead, with a forced outcome on top for test runs.

#include <filesystem>
#include <optional>

#include "sdk/ads/AdsSettings.h"

namespace engine {
class ContentReport;
}

namespace app {

/// The settings in `file` or, without one, in `contentDir`/ads/network.json, with `mode` applied.
/// Problems go to `report`; the defaults stand in for what could not be read.
[[nodiscard]] sdk::AdsSettings LoadAdsNetworkSettings(const std::filesystem::path& contentDir,
                                                      const std::optional<std::filesystem::path>& file,
                                                      std::optional<sdk::AdsMode> mode, engine::ContentReport& report);

}  // namespace app
