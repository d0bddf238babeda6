#include "app/autoplay/LaneJudge.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace app::autoplay {
namespace {

constexpr float kNever = std::numeric_limits<float>::infinity();
/// After a glide (swipe steering) the car keeps its speed for a while before it settles behind
/// the car ahead; the landing must leave room for that.
constexpr float kGlideSettleSeconds = 1.0f;

/// Lane factor below which the car overlaps `car` sideways in the safe lane.
float SafeLaneOverlap(const RoadView& view, const SeenCar& car) {
    return std::min(1.0f, 0.5f * (view.width + car.width) / view.roadWidth);
}

/// Lane factor above which the car overlaps `car` sideways in the oncoming lane.
float OncomingLaneOverlap(const RoadView& view, const SeenCar& car) { return 1.0f - SafeLaneOverlap(view, car); }

/// Centre-to-centre distance along the road below which the two bodies touch.
float Contact(const RoadView& view, const SeenCar& car, const Caution& caution) {
    return 0.5f * (view.length + car.length) + caution.landingRoom;
}

}  // namespace

bool LaneJudge::WantsOncomingLane(const RoadView& view, bool headingOut, const Caution& caution) {
    if (!view.driving) return false;
    PlanHold(view);
    if (headingOut) {
        for (std::size_t step = 1; step <= kSteps; ++step) {
            if (CanReturnAt(view, step, caution)) return true;
        }
        if (CanReturnAt(view, 0, caution)) return false;
        // No clean way back. Leave the oncoming lane if something in it is about to arrive;
        // otherwise hold on, and a gap may still open.
        Caution seenOnly = caution;
        seenOnly.sightDistance = kNever;
        return OncomingClear(view, 0, seenOnly);
    }
    if (!PullsOutClear(view, caution)) return false;
    const float outSeconds = _handling.SecondsAcross(view.laneFactor, 1.0f, view.speed, view.topSpeed);
    const auto firstReturn = static_cast<std::size_t>(std::ceil((outSeconds + kShortestOvertakeSeconds) / kStepSeconds));
    for (std::size_t step = firstReturn; step <= kSteps; ++step) {
        if (CanReturnAt(view, step, caution)) return true;
    }
    return false;
}

void LaneJudge::PlanHold(const RoadView& view) {
    _travel[0] = 0.0f;
    _speed[0] = view.speed;
    for (std::size_t step = 0; step < kSteps; ++step) {
        const float speed = _speed[step];
        const float next = std::min(view.topSpeed, speed + _handling.Acceleration(speed, view.topSpeed) * kStepSeconds);
        _speed[step + 1] = std::max(speed, next);
        _travel[step + 1] = _travel[step] + 0.5f * (speed + _speed[step + 1]) * kStepSeconds;
    }
}

float LaneJudge::LaneFactorAt(const RoadView& view, std::size_t step) const {
    const float from = std::clamp(view.laneFactor, 0.0f, 1.0f);
    const float outSeconds = _handling.SecondsAcross(from, 1.0f, view.speed, view.topSpeed);
    if (outSeconds <= 0.0f) return 1.0f;
    return from + (1.0f - from) * std::min(1.0f, SecondsAt(step) / outSeconds);
}

bool LaneJudge::CanReturnAt(const RoadView& view, std::size_t step, const Caution& caution) const {
    return LandsClear(view, step, caution) && OncomingClear(view, step, caution);
}

bool LaneJudge::LandsClear(const RoadView& view, std::size_t step, const Caution& caution) const {
    const float start = SecondsAt(step);
    const float factor = LaneFactorAt(view, step);
    const float speed = _speed[step];
    float landed = _handling.SecondsAcross(factor, 0.0f, speed, view.topSpeed);
    if (_handling.SteeringKind() == Handling::Steering::Glide) landed += kGlideSettleSeconds;
    for (const SeenCar& car : view.cars) {
        if (car.IsOncoming()) continue;
        const float overlap = SafeLaneOverlap(view, car);
        const float touching = factor > overlap ? _handling.SecondsAcross(factor, overlap, speed, view.topSpeed) : 0.0f;
        // The car's place against the other car over the part of the return that overlaps its
        // lane, its speed kept as it was when the return began.
        const auto gainedBy = [&](float afterStart) {
            return _travel[step] + speed * afterStart - car.speed * (start + afterStart);
        };
        const float first = gainedBy(touching);
        const float last = gainedBy(landed);
        const float contact = Contact(view, car, caution);
        if (std::max(first, last) > car.ahead - contact && std::min(first, last) < car.ahead + contact) return false;
    }
    return true;
}

bool LaneJudge::OncomingClear(const RoadView& view, std::size_t step, const Caution& caution) const {
    const float start = SecondsAt(step);
    const float factor = LaneFactorAt(view, step);
    const auto clearOf = [&](const SeenCar& car) {
        const float contact = Contact(view, car, caution);
        if (car.ahead + contact <= 0.0f) return true;  // gone by already
        const float overlap = OncomingLaneOverlap(view, car);
        const float from = std::clamp(view.laneFactor, 0.0f, 1.0f);
        if (factor <= overlap && from <= overlap) return true;  // never far enough out to meet it
        const float enters =
            from > overlap ? 0.0f : _handling.SecondsAcross(from, overlap, view.speed, view.topSpeed);
        const float leaves = start + _handling.SecondsAcross(factor, overlap, _speed[step], view.topSpeed);
        const float meets = SecondsToClose(car.ahead - contact, car.speed) * caution.timeJudgement;
        const float passed = SecondsToClose(car.ahead + contact, car.speed) * caution.timeJudgement;
        return meets > leaves + caution.marginSeconds || passed + caution.marginSeconds < enters;
    };
    for (const SeenCar& car : view.cars) {
        if (car.IsOncoming() && !clearOf(car)) return false;
    }
    const float appears = caution.unseenAfterSeconds;
    if (!std::isfinite(caution.sightDistance) || appears >= SecondsAt(kSteps)) return true;
    // Taken as on the road already, where it would be had it driven from beyond the haze: it
    // reaches the edge of sight just as it can first appear there.
    SeenCar unseen;
    unseen.ahead = caution.sightDistance + TravelAfter(appears) + caution.unseenSpeed * appears;
    unseen.speed = -caution.unseenSpeed;
    return clearOf(unseen);
}

float LaneJudge::TravelAfter(float seconds) const {
    const float position = std::clamp(seconds / kStepSeconds, 0.0f, static_cast<float>(kSteps));
    const auto below = std::min(static_cast<std::size_t>(position), kSteps - 1);
    return _travel[below] + (position - static_cast<float>(below)) * (_travel[below + 1] - _travel[below]);
}

bool LaneJudge::PullsOutClear(const RoadView& view, const Caution& caution) const {
    for (const SeenCar& car : view.cars) {
        if (car.IsOncoming() || car.ahead <= 0.0f) continue;
        const float overlap = SafeLaneOverlap(view, car);
        if (view.laneFactor >= overlap) continue;
        const float seconds = _handling.SecondsAcross(view.laneFactor, overlap, view.speed, view.topSpeed);
        const auto step = std::min(kSteps, static_cast<std::size_t>(std::ceil(seconds / kStepSeconds)));
        // Close behind a car (as the player ends up following it), keep half the gap in hand
        // rather than the whole landing room, or the car could never pull out from there.
        const float gap = car.ahead - 0.5f * (view.length + car.length);
        const float room = std::min(caution.landingRoom, 0.5f * gap);
        if (_travel[step] - car.speed * SecondsAt(step) > gap - room) return false;
    }
    return true;
}

float LaneJudge::SecondsToClose(float distance, float speed) const {
    if (distance <= 0.0f) return 0.0f;
    const float oncomingSpeed = std::abs(speed);
    float closedBefore = 0.0f;
    for (std::size_t step = 1; step <= kSteps; ++step) {
        const float closed = _travel[step] + oncomingSpeed * SecondsAt(step);
        if (closed >= distance) {
            const float part = (distance - closedBefore) / std::max(closed - closedBefore, 1e-6f);
            return SecondsAt(step - 1) + part * kStepSeconds;
        }
        closedBefore = closed;
    }
    return kNever;
}

}  // namespace app::autoplay
