#pragma once
// Writes what the SDKs report to the trace: every ad call and callback ("ads"), every analytics
// event ("analytics") and every attribution call ("attribution"; the key only by its
// fingerprint, as the SDK reports it).

namespace sdk {
class AdsSdk;
class AnalyticsService;
class AttributionSdk;
struct AdsTraceRecord;
struct AnalyticsEventRecord;
struct AttributionTraceRecord;
}  // namespace sdk

namespace app {

class TraceWriter;

class SdkObserver {
public:
    /// The SDKs and the trace must outlive the observer.
    SdkObserver(sdk::AdsSdk& ads, sdk::AnalyticsService& analytics, sdk::AttributionSdk& attribution,
                TraceWriter& trace);
    SdkObserver(const SdkObserver&) = delete;
    SdkObserver& operator=(const SdkObserver&) = delete;
    ~SdkObserver();

    /// Interstitials and rewarded videos the ad SDK reported as shown so far.
    [[nodiscard]] int AdsShown() const { return _adsShown; }

private:
    void Ads_OnTrace(const sdk::AdsTraceRecord& record);
    void Analytics_OnEventRecorded(const sdk::AnalyticsEventRecord& record);
    void Attribution_OnTrace(const sdk::AttributionTraceRecord& record);

    sdk::AdsSdk& _ads;
    sdk::AnalyticsService& _analytics;
    sdk::AttributionSdk& _attribution;
    TraceWriter& _trace;
    int _adsShown = 0;
};

}  // namespace app
