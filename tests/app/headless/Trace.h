#pragma once
// A trace or another JSON Lines file read back, one record per line, with the matchers the
// end-to-end tests pick records by.

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace app_tests {

using nlohmann::json;
using RecordMatcher = std::function<bool(const json&)>;

class Trace {
public:
    explicit Trace(const std::string& text);
    /// The records of the file; none when it cannot be read.
    static Trace FromFile(const std::filesystem::path& file);

    [[nodiscard]] const std::vector<json>& Records() const& { return _records; }
    /// Of a temporary trace, the records themselves, so a loop over them does not dangle.
    [[nodiscard]] std::vector<json> Records() && { return std::move(_records); }
    [[nodiscard]] const json& At(long index) const { return _records.at(static_cast<std::size_t>(index)); }

    /// Index of the first record from `from` on that matches, or -1.
    [[nodiscard]] long Find(const RecordMatcher& matches, long from = 0) const;
    /// Indices of every matching record in [from, to); `to` -1 for the end.
    [[nodiscard]] std::vector<long> FindAll(const RecordMatcher& matches, long from = 0, long to = -1) const;
    [[nodiscard]] long Count(const RecordMatcher& matches, long from = 0, long to = -1) const;

private:
    std::vector<json> _records;
};

[[nodiscard]] RecordMatcher Type(const std::string& type);
[[nodiscard]] RecordMatcher State(const std::string& state);
[[nodiscard]] RecordMatcher Screen(const std::string& screen);
/// An "event" record of the game event named so, e.g. "TutorialEvents.OnBeforeOvertake".
[[nodiscard]] RecordMatcher Event(const std::string& name);
[[nodiscard]] RecordMatcher Label(const std::string& text);
/// Any text shown by the label object named so (the last part of its path), e.g. "Reward".
[[nodiscard]] RecordMatcher LabelOf(const std::string& objectName);
/// A store write of `key`.
[[nodiscard]] RecordMatcher PrefsWrite(const std::string& key);
/// An "analytics" trace record, or a line of analytics.jsonl, of the event named so.
[[nodiscard]] RecordMatcher Analytics(const std::string& name);
/// An ad SDK call ("call") or callback ("callback") named so.
[[nodiscard]] RecordMatcher Ads(const std::string& kind, const std::string& name);
[[nodiscard]] RecordMatcher Attribution(const std::string& call);

}  // namespace app_tests
