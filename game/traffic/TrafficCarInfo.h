#pragma once
// Where a traffic car starts and how fast it goes; the sign of the speed is its direction.

class TrafficCarInfo {
public:
    /// `speed` in units per second: above 0 in the player's direction (safe lane), below 0
    /// oncoming (oncoming lane).
    TrafficCarInfo(float startDistance, float speed) : _startDistance(startDistance), _speed(speed) {}

    /// Distance along the road path at which the car's root is placed.
    [[nodiscard]] float StartDistance() const { return _startDistance; }
    [[nodiscard]] float Speed() const { return _speed; }

private:
    float _startDistance;
    float _speed;
};
