#pragma once
// The names of the screens' buttons the bot presses, as the content names their objects.

#include <string_view>

namespace app::autoplay {

inline constexpr std::string_view kTapToStartButton = "TapToStartButton";
inline constexpr std::string_view kClaimButton = "ClaimButton";
inline constexpr std::string_view kVideoClaimButton = "AdsClaimButton";

}  // namespace app::autoplay
