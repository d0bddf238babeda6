#pragma once
// Local analytics service: every custom event is appended as one JSON Line to analytics.jsonl in
// the data directory, e.g.
//   {"time":"2024-03-10T12:00:01.000","session":"5f0c...","name":"Level_start","params":{"level_num":1}}
// ("params" only on events sent with parameters), flushed at once, and announced to observers.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "sdk/analytics/AnalyticsParameter.h"
#include "sdk/analytics/JsonLinesFile.h"
#include "sdk/analytics/RecordTime.h"

namespace sdk {

/// What observers learn of one event; valid only while it is being raised.
struct AnalyticsEventRecord {
    std::string_view time;
    std::string_view sessionId;
    std::string_view name;
    /// Null for an event sent by name alone.
    const std::vector<AnalyticsParameter>* parameters;
};

/// 32 lowercase hex digits drawn from `seed`, so that a headless run with a fixed seed repeats.
[[nodiscard]] std::string MakeSessionId(std::uint64_t seed);

class AnalyticsService {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";

    /// Records to `dataDirectory`/analytics.jsonl (appending to what is there), stamped by `clock`.
    AnalyticsService(const std::filesystem::path& dataDirectory, RecordClock clock, std::string sessionId);

    void CustomEvent(std::string_view name);
    /// `parameters` keep their order in the record.
    void CustomEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters);

    [[nodiscard]] const std::string& SessionId() const { return _sessionId; }
    [[nodiscard]] const std::filesystem::path& FilePath() const { return _file.Path(); }

    /// Raised after each event has been recorded (or failed to be).
    engine::Event<const AnalyticsEventRecord&> OnEventRecorded;

private:
    void Record(std::string_view name, const std::vector<AnalyticsParameter>* parameters);

    RecordClock _clock;
    std::string _sessionId;
    JsonLinesFile _file;
};

}  // namespace sdk
