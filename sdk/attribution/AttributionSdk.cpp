/*
 * Hands out one instance per key and is the single place where instance calls are written to the
 * file and raised to observers. Instances hold a reference back to this object, so they must not
 * be used after it is gone.
 */
#include "sdk/attribution/AttributionSdk.h"

#include <utility>

#include "sdk/attribution/AttributionKey.h"
#include "sdk/attribution/Sha256.h"

namespace sdk {

AttributionSdk::AttributionSdk(const std::filesystem::path& dataDirectory, RecordClock clock)
    : _clock(std::move(clock)), _file(dataDirectory / kFileName, "attribution events") {}

AttributionSdk::~AttributionSdk() = default;

AttributionInstance& AttributionSdk::GetInstance(std::string_view apiKey) {
    // Looked up by the full digest, because two keys could share the short fingerprint.
    const std::string digest = ToHex(Sha256(apiKey));
    auto found = _instances.find(digest);
    if (found == _instances.end()) {
        // The constructor is private to the SDK, so make_unique cannot reach it.
        std::unique_ptr<AttributionInstance> instance(new AttributionInstance(*this, KeyFingerprint(apiKey)));
        found = _instances.emplace(digest, std::move(instance)).first;
    }
    // Raised for new and existing instances alike; this call is traced only and adds no line to
    // the file.
    OnTrace.Raise(AttributionTraceRecord{"GetInstance", found->second->KeyFingerprint(), {}, std::nullopt});
    return *found->second;
}

void AttributionSdk::Record(const AttributionInstance& instance, std::string_view call,
                            std::optional<std::string_view> eventName, std::optional<std::string_view> value) {
    nlohmann::ordered_json record{{"time", FormatRecordTime(_clock())},
                                  {"key", instance.KeyFingerprint()},
                                  {"call", call},
                                  {"connected", instance.IsConnected()}};
    // An absent name or value leaves its field out, while an empty value is still written as "".
    if (eventName) record["name"] = *eventName;
    if (value) record["value"] = *value;
    _file.Append(record);
    OnTrace.Raise(AttributionTraceRecord{call, instance.KeyFingerprint(), eventName.value_or(""), value});
}

}  // namespace sdk
