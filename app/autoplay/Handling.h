#pragma once
// What the autoplay driver knows of its own car, as a practised player knows it by feel: how
// long the car takes to cross from one place on the road to another, and how hard it pulls at a
// speed while the finger is held. Taken from the car's movement settings and its control type.

#include <array>
#include <memory>

class PlayerCarMovementSettings;

namespace app::autoplay {

class Handling {
public:
    /// How the car changes lane: a timed slide while the finger is held or lifted, or a glide to
    /// the lane the last swipe chose.
    enum class Steering { Timed, Glide };

    Handling(std::shared_ptr<const PlayerCarMovementSettings> settings, Steering steering);

    [[nodiscard]] Steering SteeringKind() const { return _steering; }
    /// Seconds to get from lane factor `from` to `to` (0 safe lane, 1 oncoming lane) at `speed`
    /// of `topSpeed`: out while the finger is held, back once it is lifted (or swiped back).
    [[nodiscard]] float SecondsAcross(float from, float to, float speed, float topSpeed) const;
    /// Units per second squared while the finger is held at `speed` of `topSpeed`, before any
    /// acceleration upgrade (so never more than the car really pulls).
    [[nodiscard]] float Acceleration(float speed, float topSpeed) const;

private:
    static constexpr std::size_t kGlideSamples = 64;

    [[nodiscard]] float TimedSecondsAcross(float from, float to, float speedFraction) const;
    [[nodiscard]] float GlideSecondsAcross(float from, float to) const;
    /// Seconds into a glide from rest until the distance left to its lane is `remaining` (of a lane).
    [[nodiscard]] float GlideSecondsUntil(float remaining) const;

    std::shared_ptr<const PlayerCarMovementSettings> _settings;
    Steering _steering;
    /// GlideSecondsUntil at remaining = 1 − i ÷ kGlideSamples.
    std::array<float, kGlideSamples + 1> _glideSeconds{};
};

}  // namespace app::autoplay
