#pragma once
// What the ad SDK reports to observers (the headless trace) for every call and callback. The
// views are valid only while the record is being raised.

#include <optional>
#include <string_view>

namespace sdk {

enum class AdsTraceKind { Call, Callback };

/// "call" or "callback".
[[nodiscard]] constexpr std::string_view ToString(AdsTraceKind kind) {
    return kind == AdsTraceKind::Call ? "call" : "callback";
}

struct AdsTraceRecord {
    AdsTraceKind kind;
    /// The SDK method or event, e.g. "RequestInterstitial" or "OnRewardedVideoClosed".
    std::string_view name;
    /// The ad unit concerned; empty for calls without one.
    std::string_view unit;
    /// The error code of a failure or the label of a reward; empty otherwise.
    std::string_view detail;
    /// The amount of a reward.
    std::optional<int> amount;
};

}  // namespace sdk
