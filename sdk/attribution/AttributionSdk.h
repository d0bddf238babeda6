#pragma once
// Local install-attribution SDK: one instance per key, each connecting and sending events, all
// recorded as JSON Lines in attribution.jsonl in the data directory, e.g.
//   {"time":"2024-03-10T12:00:01.000","key":"9f86d081","call":"SendEvent","connected":true,"name":"Level_start","value":"1"}
// Records and traces name the key by its fingerprint only; the key itself is not even kept.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "sdk/analytics/JsonLinesFile.h"
#include "sdk/analytics/RecordTime.h"
#include "sdk/attribution/AttributionInstance.h"
#include "sdk/attribution/AttributionTraceRecord.h"

namespace sdk {

class AttributionSdk {
public:
    static constexpr std::string_view kFileName = "attribution.jsonl";

    /// Records to `dataDirectory`/attribution.jsonl (appending to what is there), stamped by `clock`.
    AttributionSdk(const std::filesystem::path& dataDirectory, RecordClock clock);
    AttributionSdk(const AttributionSdk&) = delete;
    AttributionSdk& operator=(const AttributionSdk&) = delete;
    ~AttributionSdk();

    /// The instance for `apiKey` (see LoadAttributionKey); the same key always gives the same
    /// instance, which lives as long as this SDK.
    AttributionInstance& GetInstance(std::string_view apiKey);

    [[nodiscard]] const std::filesystem::path& FilePath() const { return _file.Path(); }

    /// Every call on the SDK or an instance.
    engine::Event<const AttributionTraceRecord&> OnTrace;

private:
    friend class AttributionInstance;

    /// Records one call of `instance` and announces it.
    void Record(const AttributionInstance& instance, std::string_view call,
                std::optional<std::string_view> eventName = std::nullopt,
                std::optional<std::string_view> value = std::nullopt);

    RecordClock _clock;
    JsonLinesFile _file;
    // Keyed by the key's full digest, so that the key itself is not held.
    std::map<std::string, std::unique_ptr<AttributionInstance>, std::less<>> _instances;
};

}  // namespace sdk
