/*
 * Turns the three numbers of a drive into one line of text in the preferences and back. Store and
 * Clear write the same entry, so at most one drive waits at a time, and Load gives back a result
 * only when the whole text parses.
 */
#include "game/progression/UnclaimedResult.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/ReadNumber.h"
#include "engine/core/ShortestNumber.h"
#include "engine/store/Prefs.h"
#include "game/flow/PrefsKeys.h"

namespace {

// Three numbers in the shortest form that reads back exactly: "moveTime levelDistance maxCarSpeed".
std::string Format(const ResultInfo& result) {
    std::string text;
    for (const float value : {result.MoveTime(), result.LevelDistance(), result.MaxCarSpeed()}) {
        char number[engine::kShortestNumberChars];
        if (!text.empty()) text += ' ';
        text.append(number, engine::WriteShortestNumber(number, value));
    }
    return text;
}

// Strict by design: 12.5, 48.25 and 9.5 are stored as "12.5 48.25 9.5", while "12.5 48.25" fails
// at the missing separator before the third number.
std::optional<ResultInfo> Parse(std::string_view text) {
    std::array<float, 3> values{};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            if (at == end || *at != ' ') return std::nullopt;
            ++at;
        }
        at = engine::ReadNumber(at, end, values[i]);
        // Infinity and NaN are refused even if they read as numbers, so a loaded drive has finite
        // values.
        if (!at || !std::isfinite(values[i])) return std::nullopt;
    }
    // Leftover characters after the third number reject the whole text.
    if (at != end) return std::nullopt;
    return ResultInfo(values[0], values[1], values[2]);
}

}  // namespace

void UnclaimedResult::Store(engine::Prefs& prefs, const ResultInfo& result) {
    const std::string text = Format(result);
    // Showing the waiting result again stores nothing new.
    if (prefs.GetString(PrefsKeys::UNCLAIMED_RESULT) != text) prefs.SetString(PrefsKeys::UNCLAIMED_RESULT, text);
}

std::optional<ResultInfo> UnclaimedResult::Load(const engine::Prefs& prefs) {
    const std::string text = prefs.GetString(PrefsKeys::UNCLAIMED_RESULT);
    // An empty entry means that nothing waits, which is normal and logs no warning.
    if (text.empty()) return std::nullopt;
    std::optional<ResultInfo> result = Parse(text);
    if (!result) {
        engine::Log::Warning("the stored unclaimed result \"" + PrefsKeys::UNCLAIMED_RESULT +
                             "\" cannot be read, so no reward is waiting; it is replaced at the next finish");
    }
    return result;
}

void UnclaimedResult::Clear(engine::Prefs& prefs) { prefs.SetString(PrefsKeys::UNCLAIMED_RESULT, ""); }
