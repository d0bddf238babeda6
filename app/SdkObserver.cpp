/*
 * Listens to three SDKs and turns each report into one trace record. The constructor subscribes a
 * handler per SDK and the destructor removes it, so the handlers stay attached for the observer's
 * lifetime. Each handler opens a record, adds its fields and closes it before returning, since all
 * three share one writer that builds a single record at a time.
 */
#include "app/SdkObserver.h"

#include <variant>

#include "app/TraceWriter.h"
#include "sdk/ads/AdsSdk.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/attribution/AttributionSdk.h"

namespace app {

SdkObserver::SdkObserver(sdk::AdsSdk& ads, sdk::AnalyticsService& analytics, sdk::AttributionSdk& attribution,
                         TraceWriter& trace)
    : _ads(ads), _analytics(analytics), _attribution(attribution), _trace(trace) {
    _ads.OnTrace.Subscribe<&SdkObserver::Ads_OnTrace>(this);
    _analytics.OnEventRecorded.Subscribe<&SdkObserver::Analytics_OnEventRecorded>(this);
    _attribution.OnTrace.Subscribe<&SdkObserver::Attribution_OnTrace>(this);
}

SdkObserver::~SdkObserver() {
    // The subscriptions are tied to `this`, so one left behind would call into a destroyed
    // observer.
    _ads.OnTrace.Unsubscribe<&SdkObserver::Ads_OnTrace>(this);
    _analytics.OnEventRecorded.Unsubscribe<&SdkObserver::Analytics_OnEventRecorded>(this);
    _attribution.OnTrace.Unsubscribe<&SdkObserver::Attribution_OnTrace>(this);
}

void SdkObserver::Ads_OnTrace(const sdk::AdsTraceRecord& record) {
    // The count does not depend on the trace, so it also grows when the writer has no output.
    if (record.name == "OnInterstitialShown" || record.name == "OnRewardedVideoShown") ++_adsShown;
    _trace.Begin("ads").Field(sdk::ToString(record.kind), record.name);
    if (!record.unit.empty()) _trace.Field("unit", record.unit);
    if (!record.detail.empty()) _trace.Field("detail", record.detail);
    // Tests presence, not value: an amount of 0 is still written.
    if (record.amount) _trace.Field("amount", *record.amount);
    _trace.End();
}

void SdkObserver::Analytics_OnEventRecorded(const sdk::AnalyticsEventRecord& record) {
    _trace.Begin("analytics").Field("name", record.name);
    // Without parameters the record has no params key at all; a present but empty list gives
    // "params":{}.
    if (record.parameters) {
        _trace.BeginObject("params");
        for (const sdk::AnalyticsParameter& parameter : *record.parameters) {
            std::visit([&](const auto& value) { _trace.Field(parameter.name, value); }, parameter.value);
        }
        _trace.EndObject();
    }
    _trace.End();
}

void SdkObserver::Attribution_OnTrace(const sdk::AttributionTraceRecord& record) {
    _trace.Begin("attribution").Field("call", record.call).Field("key_fingerprint", record.keyFingerprint);
    if (!record.eventName.empty()) _trace.Field("name", record.eventName);
    if (record.value) _trace.Field("value", *record.value);
    _trace.End();
}

}  // namespace app
