#include "app/autoplay/OncomingRhythm.h"

#include <algorithm>
#include <cmath>

namespace app::autoplay {
namespace {

/// A car seen this much farther off than the farthest one of the last frame has just appeared:
/// the ones already in sight only come closer.
constexpr float kAppearedBeyond = 5.0f;

}  // namespace

void OncomingRhythm::Observe(const RoadView& view, float seconds) {
    if (!view.driving) return;
    if (_sinceLastCar >= 0.0f) _sinceLastCar += seconds;
    float farthest = 0.0f;
    for (const SeenCar& car : view.cars) {
        if (!car.IsOncoming()) continue;
        farthest = std::max(farthest, car.ahead);
        _fastest = std::max(_fastest, std::abs(car.speed));
    }
    if (farthest > _farthest + kAppearedBeyond) {
        _sightDistance = _carsSeen ? std::min(_sightDistance, farthest) : farthest;
        _carsSeen = true;
        if (_sinceLastCar >= 0.0f) {
            _shortestGap = _shortestGap > 0.0f ? std::min(_shortestGap, _sinceLastCar) : _sinceLastCar;
        }
        _sinceLastCar = 0.0f;
    }
    _farthest = farthest;
}

void OncomingRhythm::BeginAttempt() {
    _sinceLastCar = -1.0f;
    _farthest = 0.0f;
}

float OncomingRhythm::SecondsUntilNextCar() const {
    if (_shortestGap <= 0.0f || _sinceLastCar < 0.0f) return 0.0f;
    return std::max(0.0f, kTrustedShare * _shortestGap - _sinceLastCar);
}

}  // namespace app::autoplay
