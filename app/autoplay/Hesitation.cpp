/*
 * Turns a steady intent into a delayed go-ahead, counted from the call that first brought it.
 */
#include "app/autoplay/Hesitation.h"

namespace app::autoplay {

bool Hesitation::Ready(int intent, float seconds) {
    if (intent != _intent) {
        _intent = intent;
        _waited = 0.0f;
        // At skill 0.5 without reading time this draws 0.075 to 0.3 seconds.
        _reaction = _readingSeconds + (1.0f - _skill) * _random.Range(0.25f, 1.0f) * kSlowestReaction;
        return _reaction <= 0.0f;
    }
    _waited += seconds;
    return _waited >= _reaction;
}

}  // namespace app::autoplay
