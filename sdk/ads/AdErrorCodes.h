#pragma once
// Error codes the simulated ad network passes to the failed callbacks.

#include <string_view>

namespace sdk::AdErrorCodes {

/// The network answered a request without an ad.
inline constexpr std::string_view kNoFill = "NO_FILL";
/// A request or show came before the initialised callback.
inline constexpr std::string_view kNotInitialized = "NOT_INITIALIZED";
/// The unit was not named in a Load...PluginsForAdUnits call of its format.
inline constexpr std::string_view kUnitNotPrepared = "UNIT_NOT_PREPARED";
/// A latitude or longitude outside the globe that is not the no-location value.
inline constexpr std::string_view kInvalidLocation = "INVALID_LOCATION";
/// A show for a unit that has no loaded ad.
inline constexpr std::string_view kNoAdReady = "NO_AD_READY";
/// A show while another ad is on screen.
inline constexpr std::string_view kAlreadyShowing = "AD_ALREADY_SHOWING";
/// A loaded ad that could not be played; the ad is used up.
inline constexpr std::string_view kPlaybackFailed = "PLAYBACK_FAILED";
/// A show with no scene alive to put the ad screen in.
inline constexpr std::string_view kNoScene = "NO_SCENE";

}  // namespace sdk::AdErrorCodes
