/*
 * Reads the ad timings, fill rate and reward from a JSON document, falling back on the defaults
 * that AdsSettings is constructed with. Each value is checked on its own, so one bad entry adds a
 * problem at its node and does not stop the rest from being read. ParseAdsMode and ApplyAdsMode
 * are a separate way in: they turn a word into a mode and overwrite two fields of settings that
 * already exist.
 */
#include "sdk/ads/AdsSettings.h"

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentNode.h"

namespace sdk {
namespace {

enum class Bound { AtLeastZero, AboveZero };

float ReadSeconds(const engine::ContentNode& object, std::string_view key, Bound bound, float fallback) {
    const engine::ContentNode node = object.Child(key);
    const std::optional<float> seconds = node.Read<float>();
    // When nothing could be read the default applies, and no problem is added here.
    if (!seconds) return fallback;
    // The bounds differ only at 0 itself: a load time of 0 is accepted, while an ad length of 0 is
    // reported and replaced by the default.
    if (bound == Bound::AboveZero && *seconds <= 0.0f) {
        node.AddProblem("must be more than 0 seconds");
        return fallback;
    }
    if (*seconds < 0.0f) {
        node.AddProblem("must be 0 seconds or more");
        return fallback;
    }
    return *seconds;
}

AdFormatSettings ReadFormat(const engine::ContentNode& object, const AdFormatSettings& defaults) {
    AdFormatSettings format;
    format.lengthSeconds = ReadSeconds(object, "lengthSeconds", Bound::AboveZero, defaults.lengthSeconds);
    format.closeButtonSeconds = ReadSeconds(object, "closeButtonSeconds", Bound::AtLeastZero, defaults.closeButtonSeconds);
    // Compares the values after fallback, so a default can trip it too: were the default button
    // time 5, a file giving only a length of 3 would get the problem and a button time of 3. The
    // length is used as the replacement because the default might be too long as well. Equal
    // values pass; the button then appears as the ad ends.
    if (format.closeButtonSeconds > format.lengthSeconds) {
        object.Child("closeButtonSeconds").AddProblem("must not exceed lengthSeconds, or the ad ends before it can be closed");
        format.closeButtonSeconds = format.lengthSeconds;
    }
    return format;
}

}  // namespace

// The match is exact and case-sensitive; any other text gives nullopt and leaves the decision to
// the caller.
std::optional<AdsMode> ParseAdsMode(std::string_view text) {
    if (text == "always") return AdsMode::Always;
    if (text == "never") return AdsMode::Never;
    if (text == "fail") return AdsMode::Fail;
    return std::nullopt;
}

void ApplyAdsMode(AdsSettings& settings, AdsMode mode) {
    // Never makes requests fail, whereas Fail lets them all be filled so that the failure comes at
    // the show. Both fields are overwritten whatever they held, so a mode has to be applied after
    // the file is read or the file's values win.
    settings.fillRate = mode == AdsMode::Never ? 0.0f : 1.0f;
    settings.showsFail = mode == AdsMode::Fail;
}

AdsSettings ReadAdsSettings(const engine::ContentNode& root) {
    // A key that is read below belongs in this list too, the nested objects included.
    root.ExpectOnly({"initializeSeconds", "loadSeconds", "fillRate", "lifetimeSeconds", "endCardSeconds", "showsFail",
                     "interstitial", "rewardedVideo"});
    const AdsSettings defaults;
    AdsSettings settings;
    settings.initializeSeconds = ReadSeconds(root, "initializeSeconds", Bound::AtLeastZero, defaults.initializeSeconds);
    settings.loadSeconds = ReadSeconds(root, "loadSeconds", Bound::AtLeastZero, defaults.loadSeconds);
    settings.lifetimeSeconds = ReadSeconds(root, "lifetimeSeconds", Bound::AboveZero, defaults.lifetimeSeconds);
    settings.endCardSeconds = ReadSeconds(root, "endCardSeconds", Bound::AtLeastZero, defaults.endCardSeconds);
    settings.showsFail = root.Optional<bool>("showsFail", defaults.showsFail);

    const engine::ContentNode fillRate = root.Child("fillRate");
    if (const std::optional<float> rate = fillRate.Read<float>()) {
        // Both ends are allowed. A NaN fails both comparisons, so it is reported like any other
        // bad rate and the default stays.
        if (*rate >= 0.0f && *rate <= 1.0f) {
            settings.fillRate = *rate;
        } else {
            fillRate.AddProblem("must be between 0 and 1 (the share of requests that get an ad)");
        }
    }

    const engine::ContentNode interstitial = root.Child("interstitial");
    interstitial.ExpectOnly({"lengthSeconds", "closeButtonSeconds"});
    settings.interstitial = ReadFormat(interstitial, defaults.interstitial);

    const engine::ContentNode rewarded = root.Child("rewardedVideo");
    rewarded.ExpectOnly({"lengthSeconds", "closeButtonSeconds", "rewardLabel", "rewardAmount"});
    settings.rewardedVideo = ReadFormat(rewarded, defaults.rewardedVideo);
    if (std::optional<std::string> label = rewarded.Child("rewardLabel").Read<std::string>()) {
        settings.rewardLabel = std::move(*label);
    }
    const engine::ContentNode amount = rewarded.Child("rewardAmount");
    if (const std::optional<int> value = amount.Read<int>()) {
        // A reward of 0 is valid and is still raised as a reward when the video ends.
        if (*value >= 0) {
            settings.rewardAmount = *value;
        } else {
            amount.AddProblem("must be 0 or more");
        }
    }
    return settings;
}

AdsSettings LoadAdsSettings(const std::filesystem::path& file, engine::ContentReport& report) {
    const std::optional<engine::ContentDocument> document = engine::LoadJsonFile(file, report);
    // Without a document the defaults come back, so the returned settings alone do not tell a
    // failed load from a file that sets nothing.
    if (!document) return {};
    return ReadAdsSettings(document->Root(report));
}

}  // namespace sdk
