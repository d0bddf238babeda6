#pragma once

namespace sdk {

/// The kinds of ad a unit can serve.
enum class AdFormat { Interstitial, RewardedVideo, Banner };

}  // namespace sdk
