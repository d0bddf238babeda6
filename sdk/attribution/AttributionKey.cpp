/*
 * Finds the attribution key, from the environment first and the settings file second, and checks
 * it before handing it out. Both sources pass through CheckKey, so the same rules hold for each. A
 * problem goes to the report with its source and the caller gets nothing; a source that is simply
 * absent is not reported.
 */
#include "sdk/attribution/AttributionKey.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/content/ContentReport.h"
#include "sdk/attribution/Sha256.h"

namespace sdk {
namespace {

constexpr std::string_view kKeyMember = "apiKey";

// The parser's messages quote the text around an error, which would show the key; so problems
// here say only where.
std::optional<std::string> CheckKey(std::string key, const std::string& source, engine::ContentReport& report) {
    // An empty key is a configuration mistake and is reported, unlike a missing one.
    if (key.empty()) {
        report.Add({.file = source, .message = "the attribution key is empty; set the key the attribution service issued"});
        return std::nullopt;
    }
    for (const char c : key) {
        if (c <= ' ' || c == '\x7f') {
            report.Add({.file = source,
                        .message = "the attribution key holds spaces or control characters; copy the key exactly as "
                                   "the attribution service issued it"});
            return std::nullopt;
        }
    }
    return key;
}

std::optional<std::string> KeyFromFile(const std::filesystem::path& path, engine::ContentReport& report) {
    const std::string source = path.string();
    std::error_code error;
    // No file means attribution is off, so this returns without a report.
    if (!std::filesystem::exists(path, error)) return std::nullopt;
    std::ifstream stream;
    // A directory of that name exists but is not a regular file; the stream then stays closed and
    // the check below reports it.
    if (std::filesystem::is_regular_file(path, error)) stream.open(path, std::ios::binary);
    if (!stream.is_open()) {
        report.Add({.file = source, .message = "cannot be read; check that it is a readable file"});
        return std::nullopt;
    }
    const std::string text(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>{});
    nlohmann::json settings;
    try {
        // The exception is dropped on purpose, since its text could quote the key.
        settings = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        report.Add({.file = source,
                    .message = "is not valid JSON; write it as {\"apiKey\": \"...\"} (the text is not shown here "
                               "because it holds the key)"});
        return std::nullopt;
    }
    if (!settings.is_object()) {
        report.Add({.file = source, .message = "must hold a JSON object: {\"apiKey\": \"...\"}"});
        return std::nullopt;
    }
    // A key pasted as a field name must not be shown either, so unknown fields go unnamed.
    const bool unknownField = settings.size() > (settings.contains(kKeyMember) ? 1u : 0u);
    // The count allows one field if apiKey is there and none if it is not: {"apiKey":"k","x":1}
    // has 2 > 1, and {"key":"k"} has 1 > 0.
    if (unknownField) {
        report.Add({.file = source,
                    .message = "holds a field other than \"apiKey\" (not named here, as it may hold the key); "
                               "write it as {\"apiKey\": \"...\"}"});
    }
    const auto key = settings.find(kKeyMember);
    if (key == settings.end() || !key->is_string()) {
        report.Add({.file = source, .jsonPath = "/apiKey", .message = "must be present and hold the key as text"});
        return std::nullopt;
    }
    // Refused only now, so that a file with both an unknown field and a bad apiKey gets both
    // problems reported at once.
    if (unknownField) return std::nullopt;
    return CheckKey(key->get<std::string>(), source, report);
}

}  // namespace

std::optional<std::string> LoadAttributionKey(const std::filesystem::path& dataDirectory, engine::ContentReport& report) {
    const std::string variable(kAttributionKeyVariable);
    // A variable that is set decides the outcome, even when its key is unusable; the file is not
    // tried as a fallback.
    if (const char* fromEnvironment = std::getenv(variable.c_str())) {
        return CheckKey(fromEnvironment, "environment variable " + variable, report);
    }
    return KeyFromFile(dataDirectory / kAttributionSettingsFile, report);
}

// Eight hex digits are four bytes of the digest, enough to tell keys apart in a log but not
// guaranteed unique.
std::string KeyFingerprint(std::string_view apiKey) { return ToHex(Sha256(apiKey)).substr(0, 8); }

}  // namespace sdk
