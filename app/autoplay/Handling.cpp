#include "app/autoplay/Handling.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Interpolation.h"
#include "game/player/PlayerCarMovementSettings.h"
#include "game/player/PlayerMovementControllerSwipe.h"

namespace app::autoplay {
namespace {

/// The glide never quite lands; this close to a lane counts as in it.
constexpr float kGlideArrival = 0.02f;
constexpr float kGlideStep = 1.0f / 240.0f;
/// A glide is not followed further than this.
constexpr float kLongestGlide = 3.0f;

}  // namespace

Handling::Handling(std::shared_ptr<const PlayerCarMovementSettings> settings, Steering steering)
    : _settings(std::move(settings)), _steering(steering) {
    // One glide from rest across a whole lane, sampled by the distance left: any part of a glide
    // is read off it.
    float remaining = 1.0f;
    float velocity = 0.0f;
    float seconds = 0.0f;
    for (std::size_t sample = 0; sample <= kGlideSamples; ++sample) {
        const float goal =
            std::max(kGlideArrival, 1.0f - static_cast<float>(sample) / static_cast<float>(kGlideSamples));
        while (remaining > goal && seconds < kLongestGlide) {
            remaining = engine::SmoothDamp(remaining, 0.0f, velocity, PlayerMovementControllerSwipe::kOffsetSmoothTime,
                                           kGlideStep);
            seconds += kGlideStep;
        }
        _glideSeconds[sample] = seconds;
    }
}

float Handling::SecondsAcross(float from, float to, float speed, float topSpeed) const {
    const float speedFraction = topSpeed > 0.0f ? speed / topSpeed : 0.0f;
    return _steering == Steering::Timed ? TimedSecondsAcross(from, to, speedFraction) : GlideSecondsAcross(from, to);
}

float Handling::TimedSecondsAcross(float from, float to, float speedFraction) const {
    // A slide out counts from where the car is; a slide back counts at most a whole lane, however
    // long the finger was held beyond it.
    if (to >= from) {
        const float factor = _settings->LeftDurationBySpeedCurve().Evaluate(speedFraction);
        return (to - from) * _settings->LeftOffsetDuration() * factor;
    }
    const float factor = _settings->RightDurationBySpeedCurve().Evaluate(speedFraction);
    return std::max(0.0f, std::min(from, 1.0f) - std::max(to, 0.0f)) * _settings->RightOffsetDuration() * factor;
}

float Handling::GlideSecondsAcross(float from, float to) const {
    // Out and back glide alike; measure both by the distance left to the lane they head for.
    const bool out = to >= from;
    const float startLeft = std::clamp(out ? 1.0f - from : from, 0.0f, 1.0f);
    const float endLeft = std::clamp(out ? 1.0f - to : to, 0.0f, 1.0f);
    return std::max(0.0f, GlideSecondsUntil(endLeft) - GlideSecondsUntil(startLeft));
}

float Handling::GlideSecondsUntil(float remaining) const {
    const float position = (1.0f - std::clamp(remaining, 0.0f, 1.0f)) * static_cast<float>(kGlideSamples);
    const auto below = std::min(static_cast<std::size_t>(position), kGlideSamples - 1);
    return engine::Lerp(_glideSeconds[below], _glideSeconds[below + 1], position - static_cast<float>(below));
}

float Handling::Acceleration(float speed, float topSpeed) const {
    const auto& gears = _settings->GearInfos();
    if (gears.empty() || speed >= topSpeed) return 0.0f;
    const float speedCoeff = _settings->MaxSpeed() > 0.0f ? topSpeed / _settings->MaxSpeed() : 1.0f;
    for (const GearInfo& gear : gears) {
        const float gearTop = gear.MaxSpeed() * speedCoeff;
        if (gearTop < speed) continue;
        const float pull = gear.Curve().Evaluate(gearTop > 0.0f ? speed / gearTop : 0.0f);
        return engine::Lerp(gear.MinAcceleration(), gear.MaxAcceleration(), pull);
    }
    return 0.0f;
}

}  // namespace app::autoplay
