/*
 * Parses JSON Lines text into records and searches them with predicates. The constructor fills the
 * list in line order and the searches only read it, so an index found by one search can bound the
 * next and prove which record came first. The free functions build the predicates from a record's
 * type and, in most cases, one more field.
 */
#include "Trace.h"

#include <sstream>

#include "GameProcess.h"

namespace app_tests {

Trace::Trace(const std::string& text) {
    std::istringstream lines(text);
    // An empty line makes json::parse throw; a newline ending the text adds no extra line.
    for (std::string line; std::getline(lines, line);) _records.push_back(json::parse(line));
}

Trace Trace::FromFile(const std::filesystem::path& file) { return Trace(ReadFile(file)); }

long Trace::Find(const RecordMatcher& matches, long from) const {
    // A negative `from` turns into a huge unsigned value, so a search chained from a failed one
    // returns -1 too.
    for (auto i = static_cast<std::size_t>(from); i < _records.size(); ++i) {
        if (matches(_records[i])) return static_cast<long>(i);
    }
    return -1;
}

std::vector<long> Trace::FindAll(const RecordMatcher& matches, long from, long to) const {
    // With 5 records, [3, 9) visits 3 and 4, as the loop also stops at the size.
    const auto end = to < 0 ? _records.size() : static_cast<std::size_t>(to);
    std::vector<long> found;
    for (auto i = static_cast<std::size_t>(from); i < end && i < _records.size(); ++i) {
        if (matches(_records[i])) found.push_back(static_cast<long>(i));
    }
    return found;
}

long Trace::Count(const RecordMatcher& matches, long from, long to) const {
    return static_cast<long>(FindAll(matches, from, to).size());
}

RecordMatcher Type(const std::string& type) {
    return [type](const json& r) { return r.value("type", "") == type; };
}
RecordMatcher State(const std::string& state) {
    // The type is tested first because const operator[] needs the key to exist.
    return [state](const json& r) { return r.value("type", "") == "state" && r["state"] == state; };
}
RecordMatcher Screen(const std::string& screen) {
    return [screen](const json& r) { return r.value("type", "") == "screen" && r["screen"] == screen; };
}
RecordMatcher Event(const std::string& name) {
    return [name](const json& r) { return r.value("type", "") == "event" && r["name"] == name; };
}
RecordMatcher Label(const std::string& text) {
    return [text](const json& r) { return r.value("type", "") == "label" && r["text"] == text; };
}
RecordMatcher LabelOf(const std::string& objectName) {
    // The slash forces a match on the whole last part: "Reward" fits "Panel/Reward" but not
    // "Panel/BigReward".
    return [suffix = "/" + objectName](const json& r) {
        return r.value("type", "") == "label" && r.value("path", "").ends_with(suffix);
    };
}
RecordMatcher PrefsWrite(const std::string& key) {
    return [key](const json& r) { return r.value("type", "") == "prefs" && r["key"] == key; };
}
RecordMatcher Analytics(const std::string& name) {
    // analytics.jsonl lines have no type; the trace's records have "analytics".
    return [name](const json& r) { return r.value("type", "analytics") == "analytics" && r.value("name", "") == name; };
}
RecordMatcher Ads(const std::string& kind, const std::string& name) {
    return [kind, name](const json& r) { return r.value("type", "") == "ads" && r.value(kind, "") == name; };
}
RecordMatcher Attribution(const std::string& call) {
    return [call](const json& r) { return r.value("type", "") == "attribution" && r["call"] == call; };
}

}  // namespace app_tests
