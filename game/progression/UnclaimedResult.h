#pragma once
// The drive of a finished level whose reward has not been claimed yet, kept in the persistent
// store from the finish until the claim. A game killed on the result screen (or during the
// rewarded video) shows that screen again on the next launch, so the reward is never lost.

#include <optional>

#include "game/progression/ResultInfo.h"

namespace engine {
class Prefs;
}

class UnclaimedResult {
public:
    UnclaimedResult() = delete;

    /// Stores `result` as the one waiting for its claim.
    static void Store(engine::Prefs& prefs, const ResultInfo& result);
    /// The result waiting for its claim, if any.
    [[nodiscard]] static std::optional<ResultInfo> Load(const engine::Prefs& prefs);
    /// The reward has been paid: nothing waits any more.
    static void Clear(engine::Prefs& prefs);
};
