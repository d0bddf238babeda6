/*
 * Checks the attribution SDK from the hash up: digests, one instance per key, the trace and record
 * file a call produces, and where the key is loaded from. The fixture gives each test its own
 * directory and an SDK on a fixed clock, so records can be compared byte for byte. The key's
 * environment variable belongs to the whole process, so the fixture clears it before and after
 * each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ContentReport.h"
#include "sdk/attribution/AttributionKey.h"
#include "sdk/attribution/AttributionSdk.h"
#include "sdk/attribution/Sha256.h"
#include "support/TemporaryDirectory.h"

using namespace sdk;
using namespace std::chrono;

namespace {

// Made up for the tests; shaped like a real key so that any leak of it is easy to spot.
const std::string kKey = "k3y-7e1c9a0b5d2f4e68";
const std::string kOtherKey = "k3y-0000aaaa1111bbbb";

// Stream buffer iterators keep spaces and line ends as they are; a file that cannot be opened
// reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream stream(path);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>{}};
}

TEST(Sha256, MatchesTheStandardVectors) {
    struct Case {
        std::string input;
        const char* digest;
    };
    // The 1000-byte case runs through whole blocks first: 15 of 64 bytes make 960, and the last 40
    // share a block with the padding.
    const std::vector<Case> cases = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",  // 56 bytes: the length spills into a second block
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToHex(Sha256(c.input)), c.digest) << c.input.size() << " bytes";
}

class AttributionTest : public ::testing::Test {
protected:
    // A key set in the developer's shell would otherwise win over the settings file a test writes.
    AttributionTest() { unsetenv(std::string(kAttributionKeyVariable).c_str()); }
    ~AttributionTest() override {
        unsetenv(std::string(kAttributionKeyVariable).c_str());
    }

    // Replaces the whole file; the temporary stream closes at the end of the statement, so the
    // text is on disk before the next load.
    void WriteSettings(const std::string& text) { std::ofstream(directory / "attribution.json") << text; }

    // The order of these members matters: the directory must exist before the SDK is given its
    // path, and it is removed only after the SDK is destroyed.
    testing_support::TemporaryDirectory scratch;
    const std::filesystem::path& directory = scratch.Path();
    AttributionSdk attribution{directory, [] { return LocalMilliseconds{local_days{year{2024} / March / 10}}; }};
};

TEST_F(AttributionTest, OneInstancePerKey) {
    AttributionInstance& first = attribution.GetInstance(kKey);
    EXPECT_EQ(&attribution.GetInstance(kKey), &first);
    EXPECT_NE(&attribution.GetInstance(kOtherKey), &first);
    // Read after a second instance was made, so `first` must still be valid then. The fingerprint
    // is the digest's first 8 hex digits, 4 of its 32 bytes.
    EXPECT_EQ(first.KeyFingerprint(), ToHex(Sha256(kKey)).substr(0, 8));
}

TEST_F(AttributionTest, RecordsCallsWithTheKeyFingerprintOnly) {
    struct TraceLog {
        std::vector<std::string> entries;
        void OnTrace(const AttributionTraceRecord& r) {
            // The space before the event name is always added, so a call without one leaves an
            // entry ending in a space.
            entries.push_back(std::string(r.call) + " " + std::string(r.keyFingerprint) + " " + std::string(r.eventName) +
                              (r.value ? " =" + std::string(*r.value) : ""));
        }
    } trace;
    // Subscribed before the first GetInstance, because that call is expected in the trace too.
    attribution.OnTrace.Subscribe<&TraceLog::OnTrace>(&trace);
    AttributionInstance& instance = attribution.GetInstance(kKey);
    instance.SendEvent("Early");
    instance.Connect();
    instance.SendEvent("Retentionsd_0_day");
    instance.SendEvent("Upgrade", "Speed");

    const std::string fingerprint = instance.KeyFingerprint();
    EXPECT_EQ(trace.entries, (std::vector<std::string>{"GetInstance " + fingerprint + " ", "SendEvent " + fingerprint + " Early",
                                                       "Connect " + fingerprint + " ",
                                                       "SendEvent " + fingerprint + " Retentionsd_0_day",
                                                       "SendEvent " + fingerprint + " Upgrade =Speed"}));
    // The SDK is still alive here, so each record must reach the file as the call is made.
    // GetInstance is traced but leaves no record.
    const std::string records = ReadFile(directory / "attribution.jsonl");
    const std::string stamp = R"({"time":"2024-03-10T00:00:00.000","key":")" + fingerprint + R"(",)";
    EXPECT_EQ(records, stamp + R"("call":"SendEvent","connected":false,"name":"Early"})" "\n" +
                           stamp + R"("call":"Connect","connected":true})" "\n" +
                           stamp + R"("call":"SendEvent","connected":true,"name":"Retentionsd_0_day"})" "\n" +
                           stamp + R"("call":"SendEvent","connected":true,"name":"Upgrade","value":"Speed"})" "\n");
    EXPECT_EQ(records.find(kKey), std::string::npos);
}

TEST_F(AttributionTest, KeyComesFromTheEnvironmentBeforeTheSettingsFile) {
    engine::ContentReport report;
    EXPECT_EQ(LoadAttributionKey(directory, report), std::nullopt);
    EXPECT_FALSE(report.HasErrors()) << "no key anywhere just means attribution is off";

    // This file stays in place for the last step, where both sources hold a key and the
    // environment's must win.
    WriteSettings(R"({"apiKey": ")" + kOtherKey + R"("})");
    EXPECT_EQ(LoadAttributionKey(directory, report), kOtherKey);

    setenv(std::string(kAttributionKeyVariable).c_str(), kKey.c_str(), 1);
    EXPECT_EQ(LoadAttributionKey(directory, report), kKey);
    EXPECT_FALSE(report.HasErrors()) << report.Format();
}

TEST_F(AttributionTest, AnUnusableKeyIsReportedWithoutShowingIt) {
    const std::vector<std::string> files = {
        R"({"apiKey": "k3y-7e1c9a0b5d2f4e68)",                // cut short: the parser would quote it
        R"({"apiKey": 7123456789})",
        R"({"apiKey": "k3y-7e1c9a0b 5d2f4e68"})",
        R"({"apiKey": ""})",
        R"({"apikey": "k3y-7e1c9a0b5d2f4e68"})",
        R"({"k3y-7e1c9a0b5d2f4e68": "x"})",                   // the key pasted as the field's name
        R"({"apiKey": "k3y-7e1c9a0b5d2f4e68", "k3y-7e1c9a0b5d2f4e68": 1})",
        R"(["k3y-7e1c9a0b5d2f4e68"])",
    };
    for (const std::string& text : files) {
        WriteSettings(text);
        // A fresh report for each text, so an error from an earlier one cannot satisfy the check.
        engine::ContentReport report;
        EXPECT_EQ(LoadAttributionKey(directory, report), std::nullopt) << text;
        const std::string problems = report.Format();
        EXPECT_TRUE(report.HasErrors()) << text;
        // Searches for a middle piece of the key, so a message quoting only part of it, or the
        // variant split by a space, is caught as well.
        EXPECT_EQ(problems.find("7e1c9a0b"), std::string::npos) << problems;
        EXPECT_EQ(problems.find("7123456789"), std::string::npos) << problems;
    }
    setenv(std::string(kAttributionKeyVariable).c_str(), "", 1);
    engine::ContentReport report;
    EXPECT_EQ(LoadAttributionKey(directory, report), std::nullopt);
    // The settings file still holds the loop's last bad text, so a null result alone would not
    // tell which source was refused; the variable's name does.
    EXPECT_NE(report.Format().find("PASSING_LANE_ATTRIBUTION_KEY"), std::string::npos) << report.Format();
}

}  // namespace
