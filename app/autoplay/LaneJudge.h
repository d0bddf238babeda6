#pragma once
// The autoplay driver's judgement of the road: whether to be in the oncoming lane this frame.
//
// It plans like a careful player: out only when it can see a way back, back before anything
// coming the other way arrives. For a moment in the near future at which the car could start back
// to the safe lane, a return is possible when (1) the car lands in the safe lane without touching
// a car there and (2) every car in the oncoming lane, and one that might come out of the haze at
// the edge of sight (from the moment one can next appear), meets the car only after it has left
// the oncoming lane again, with a margin.
// Holding on is right while a later return is still possible; pulling out is right when a return
// after a real overtake is.

#include <array>
#include <cstddef>
#include <utility>

#include "app/autoplay/Handling.h"
#include "app/autoplay/RoadView.h"

namespace app::autoplay {

/// How carefully the driver judges; a weaker driver keeps less margin and misjudges times.
struct Caution {
    /// Seconds kept in hand between leaving the oncoming lane and meeting a car there.
    float marginSeconds = 0.3f;
    /// Room kept between bodies when landing in the safe lane (units at each end).
    float landingRoom = 1.0f;
    /// A car may come into sight this far ahead in the oncoming lane at any moment (units).
    float sightDistance = 170.0f;
    /// How fast such an unseen car is taken to come (units per second).
    float unseenSpeed = 22.0f;
    /// Seconds from now before such a car can come into sight (0: at any moment).
    float unseenAfterSeconds = 0.0f;
    /// Every time to meet an oncoming car is taken as this many times the real one.
    float timeJudgement = 1.0f;
};

class LaneJudge {
public:
    /// Planning step and horizon of the near future the judge looks at (seconds).
    static constexpr float kStepSeconds = 0.05f;
    static constexpr std::size_t kSteps = 80;
    /// Pulling out is worth it only with at least this long out before the return can begin.
    static constexpr float kShortestOvertakeSeconds = 0.3f;

    explicit LaneJudge(Handling handling) : _handling(std::move(handling)) {}

    [[nodiscard]] Handling::Steering SteeringKind() const { return _handling.SteeringKind(); }
    /// `headingOut`: the car is on its way to (or in) the oncoming lane, by the finger held or the
    /// last swipe.
    [[nodiscard]] bool WantsOncomingLane(const RoadView& view, bool headingOut, const Caution& caution);

private:
    /// The car's travel and speed over the horizon with the finger held.
    void PlanHold(const RoadView& view);
    /// Lane factor `step` steps from now while heading out from `view.laneFactor`.
    [[nodiscard]] float LaneFactorAt(const RoadView& view, std::size_t step) const;
    /// Starting back to the safe lane `step` steps from now is possible.
    [[nodiscard]] bool CanReturnAt(const RoadView& view, std::size_t step, const Caution& caution) const;
    [[nodiscard]] bool LandsClear(const RoadView& view, std::size_t step, const Caution& caution) const;
    [[nodiscard]] bool OncomingClear(const RoadView& view, std::size_t step, const Caution& caution) const;
    /// Leaving the safe lane from here does not run into the car ahead.
    [[nodiscard]] bool PullsOutClear(const RoadView& view, const Caution& caution) const;
    /// Seconds until the car, holding on, has closed `distance` on an oncoming car at `speed`;
    /// infinite when not within the horizon.
    [[nodiscard]] float SecondsToClose(float distance, float speed) const;
    [[nodiscard]] float SecondsAt(std::size_t step) const { return static_cast<float>(step) * kStepSeconds; }
    /// Distance the car, holding on, covers in `seconds` (within the horizon).
    [[nodiscard]] float TravelAfter(float seconds) const;

    Handling _handling;
    std::array<float, kSteps + 1> _travel{};
    std::array<float, kSteps + 1> _speed{};
};

}  // namespace app::autoplay
