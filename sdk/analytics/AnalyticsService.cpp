/*
 * Stamps each custom event with the clock and the session id, appends it to the JSON Lines file
 * and then raises it to observers. Both CustomEvent overloads end in Record, and a null parameter
 * pointer marks an event sent by name alone.
 */
#include "sdk/analytics/AnalyticsService.h"

#include <cstdio>
#include <utility>

#include "engine/core/Random.h"

namespace sdk {

std::string MakeSessionId(std::uint64_t seed) {
    engine::Random random(seed);
    std::string id;
    // Eight groups of four digits make the 32; %04x keeps leading zeros, so 0x2a becomes "002a".
    for (int group = 0; group < 8; ++group) {
        char digits[5];
        std::snprintf(digits, sizeof digits, "%04x", static_cast<unsigned>(random.Range(0, 0x10000)));
        id += digits;
    }
    return id;
}

AnalyticsService::AnalyticsService(const std::filesystem::path& dataDirectory, RecordClock clock,
                                   std::string sessionId)
    : _clock(std::move(clock)),
      _sessionId(std::move(sessionId)),
      _file(dataDirectory / kFileName, "analytics events") {}

void AnalyticsService::CustomEvent(std::string_view name) { Record(name, nullptr); }

void AnalyticsService::CustomEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    Record(name, &parameters);
}

void AnalyticsService::Record(std::string_view name, const std::vector<AnalyticsParameter>* parameters) {
    // Read the clock once, so that the file and the observers get the same time.
    const std::string time = FormatRecordTime(_clock());
    nlohmann::ordered_json record{{"time", time}, {"session", _sessionId}, {"name", name}};
    // An empty list still writes "params":{}; only a null pointer leaves the field out.
    if (parameters) record["params"] = ParametersToJson(*parameters);
    _file.Append(record);
    OnEventRecorded.Raise(AnalyticsEventRecord{time, _sessionId, name, parameters});
}

}  // namespace sdk
