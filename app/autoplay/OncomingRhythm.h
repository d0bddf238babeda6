#pragma once
// What a player learns of the oncoming traffic by watching it: where cars come out of the haze,
// how fast the fastest of them drive, and the shortest time between one car coming into sight
// and the next. With that, a player who has just seen a car appear knows the road beyond it stays
// empty for a moment, and can pass a column that takes longer than a car from the haze would
// need to arrive. Learned from what is on screen only, over the whole run. Until it has seen two
// cars come one after the other, and in each level attempt until a car has come into sight, a new
// car may come at any moment.

#include "app/autoplay/RoadView.h"

namespace app::autoplay {

class OncomingRhythm {
public:
    /// Of the shortest time seen between two cars, the part relied on: the traffic may come a
    /// little quicker than it has so far.
    static constexpr float kTrustedShare = 0.85f;

    /// Before any car was seen: where a car may come into sight, and how fast it is taken to come.
    OncomingRhythm(float defaultSightDistance, float defaultSpeed)
        : _sightDistance(defaultSightDistance), _fastest(defaultSpeed) {}

    /// Takes in one frame of the drive, `seconds` after the last one.
    void Observe(const RoadView& view, float seconds);
    /// A new level attempt: its traffic starts afresh, what was learned stays.
    void BeginAttempt();

    /// How far ahead cars come into sight (units): the nearest of their first sightings.
    [[nodiscard]] float SightDistance() const { return _sightDistance; }
    /// Units per second of the fastest oncoming car seen, or the default when faster.
    [[nodiscard]] float FastestSpeed() const { return _fastest; }
    /// Seconds from now before another car can come into sight; 0 when it may come now.
    [[nodiscard]] float SecondsUntilNextCar() const;

private:
    float _sightDistance;
    float _fastest;
    /// The sight distance was measured on a car that came into sight.
    bool _carsSeen = false;
    /// 0 while unknown.
    float _shortestGap = 0.0f;
    /// Since the last car came into sight in this attempt; negative while none has.
    float _sinceLastCar = -1.0f;
    /// The farthest oncoming car of the last frame (units ahead); a farther one is a new car.
    float _farthest = 0.0f;
};

}  // namespace app::autoplay
