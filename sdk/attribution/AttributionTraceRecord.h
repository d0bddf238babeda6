#pragma once
// What the attribution SDK reports to observers (the headless trace) for every call. The key
// appears only as its fingerprint. The views are valid only while the record is being raised.

#include <optional>
#include <string_view>

namespace sdk {

struct AttributionTraceRecord {
    /// "GetInstance", "Connect" or "SendEvent".
    std::string_view call;
    std::string_view keyFingerprint;
    /// The event of a SendEvent; empty otherwise.
    std::string_view eventName;
    /// The value of a SendEvent with one.
    std::optional<std::string_view> value;
};

}  // namespace sdk
