#pragma once
// A player's reaction time: a change of mind is acted on only once it has stood for a moment,
// drawn afresh for every change, on top of a fixed time to take in what is shown. A skill of 1
// reacts at once; lower skills wait longer.

#include "engine/core/Random.h"

namespace app::autoplay {

class Hesitation {
public:
    /// The longest reaction, at skill 0 (seconds).
    static constexpr float kSlowestReaction = 0.6f;

    /// Draws from `random`, which must outlive it. `readingSeconds` come before every reaction.
    Hesitation(engine::Random& random, float skill, float readingSeconds = 0.0f)
        : _random(random), _skill(skill), _readingSeconds(readingSeconds) {}

    /// Whether to act on `intent` now, `seconds` of real time after the last call.
    [[nodiscard]] bool Ready(int intent, float seconds);
    /// Acted: the next intent, even the same one, waits again.
    void Reset() { _intent = kNoIntent; }

private:
    engine::Random& _random;
    static constexpr int kNoIntent = -1;

    float _skill;
    float _readingSeconds;
    int _intent = kNoIntent;
    float _waited = 0.0f;
    float _reaction = 0.0f;
};

}  // namespace app::autoplay
