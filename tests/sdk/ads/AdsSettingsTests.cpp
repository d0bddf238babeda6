/*
 * Checks how ad settings are read from JSON and how the ads modes override them. Reading puts its
 * problems into a ContentReport, so the tests judge a bad document by the report's text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentDocument.h"
#include "sdk/ads/AdsSettings.h"

using namespace sdk;

namespace {

// Beyond being free of errors, the shipped settings must leave ads able to load and to play.
TEST(AdsSettings, ShippedNetworkFileReadsCleanly) {
    engine::ContentReport report;
    const AdsSettings settings = LoadAdsSettings(PL_SHIPPED_CONTENT_DIR "/ads/network.json", report);
    EXPECT_FALSE(report.HasErrors()) << report.Format();
    EXPECT_GT(settings.fillRate, 0.0f);
    EXPECT_FALSE(settings.showsFail);
}

// Each case below changes one piece of this text, so its spelling and spacing must match their
// `from` strings.
const char* const kValid = R"({
  "initializeSeconds": 0.5, "loadSeconds": 1, "fillRate": 0.5, "lifetimeSeconds": 60, "endCardSeconds": 1,
  "interstitial": {"lengthSeconds": 5, "closeButtonSeconds": 3},
  "rewardedVideo": {"lengthSeconds": 15, "closeButtonSeconds": 5, "rewardLabel": "coins", "rewardAmount": 1}
})";

// One edit to kValid and the problem it must cause.
struct BadSettings {
    std::string from;
    std::string to;
    std::string problem;  // "<json path>: <start of the message>"
};

// The close button at 6 s would come after the interstitial's 5 s length. The last case misspells
// a key, so the missing one is reported under its proper path.
TEST(AdsSettings, ReportsEachBadValueWhereItIs) {
    const std::vector<BadSettings> cases = {
        {"\"fillRate\": 0.5", "\"fillRate\": 1.5", "/fillRate: must be between 0 and 1"},
        {"\"loadSeconds\": 1", "\"loadSeconds\": -1", "/loadSeconds: must be 0 seconds or more"},
        {"\"lifetimeSeconds\": 60", "\"lifetimeSeconds\": 0", "/lifetimeSeconds: must be more than 0"},
        {"\"closeButtonSeconds\": 3", "\"closeButtonSeconds\": 6", "/interstitial/closeButtonSeconds: must not exceed"},
        {"\"rewardAmount\": 1", "\"rewardAmount\": -1", "/rewardedVideo/rewardAmount: must be 0 or more"},
        {"\"endCardSeconds\": 1", "\"endCardSecond\": 1", "/endCardSeconds: "},
    };
    for (const BadSettings& c : cases) {
        std::string text = kValid;
        // Replaces the first match only; a `from` that isn't in the text makes replace throw.
        text.replace(text.find(c.from), c.from.size(), c.to);
        engine::ContentReport report;
        const std::optional<engine::ContentDocument> document = engine::ParseJson("network.json", text, report);
        ASSERT_TRUE(document);
        // The settings themselves don't matter here, only what was reported.
        static_cast<void>(ReadAdsSettings(document->Root(report)));
        EXPECT_NE(report.Format().find("network.json: " + c.problem), std::string::npos) << c.to << "\n" << report.Format();
    }
}

TEST(AdsSettings, ModesForceTheOutcome) {
    struct Case {
        const char* text;
        float fillRate;
        bool showsFail;
    };
    for (const Case c : {Case{"always", 1.0f, false}, Case{"never", 0.0f, false}, Case{"fail", 1.0f, true}}) {
        AdsSettings settings;
        // Differs from all three expected rates, so a mode that leaves it alone is noticed.
        settings.fillRate = 0.3f;
        const std::optional<AdsMode> mode = ParseAdsMode(c.text);
        ASSERT_TRUE(mode) << c.text;
        ApplyAdsMode(settings, *mode);
        EXPECT_EQ(settings.fillRate, c.fillRate) << c.text;
        EXPECT_EQ(settings.showsFail, c.showsFail) << c.text;
    }
    // Mode names are case-sensitive.
    EXPECT_FALSE(ParseAdsMode("Always"));
}

}  // namespace
