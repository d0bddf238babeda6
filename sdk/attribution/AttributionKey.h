#pragma once
// Where the install-attribution key comes from, and how it is named without being revealed. The
// key is configuration: the environment variable, else a settings file in the data directory
// holding {"apiKey": "..."}. No message, record or trace ever shows the key itself.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class ContentReport;
}

namespace sdk {

inline constexpr std::string_view kAttributionKeyVariable = "PASSING_LANE_ATTRIBUTION_KEY";
inline constexpr std::string_view kAttributionSettingsFile = "attribution.json";

/// The key from PASSING_LANE_ATTRIBUTION_KEY when it is set, else from
/// `dataDirectory`/attribution.json. Nothing when neither is there (no problem: attribution is
/// simply off) or when the one found is unusable (a problem in `report`).
[[nodiscard]] std::optional<std::string> LoadAttributionKey(const std::filesystem::path& dataDirectory,
                                                            engine::ContentReport& report);

/// The first 8 hex digits of the key's SHA-256, e.g. "9f86d081".
[[nodiscard]] std::string KeyFingerprint(std::string_view apiKey);

}  // namespace sdk
