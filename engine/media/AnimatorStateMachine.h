#pragma once
// The running side of an animator controller: the current state and its clock, the parameter
// values and the pending triggers. Names are resolved to indices once, when the controller is set,
// so nothing in a frame compares strings or allocates.
//
// Triggers: a trigger stays set until the next Advance. There it is consumed if it fires a
// transition and cleared otherwise, so a trigger that no transition wants does not linger and
// fire much later. Waiting for the next Advance (rather than the end of the frame) means a
// trigger set by a component that updates after the animator still counts, one frame on.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/media/AnimatorController.h"

namespace engine {

class AnimatorStateMachine {
public:
    static constexpr int kNotFound = -1;

    AnimatorStateMachine() = default;
    /// Begins in the controller's first state at time 0 with every integer at its default.
    explicit AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller);

    [[nodiscard]] const AnimatorController* Controller() const { return _controller.get(); }

    [[nodiscard]] int FindState(std::string_view name) const;
    [[nodiscard]] int FindTrigger(std::string_view name) const;
    [[nodiscard]] int FindInteger(std::string_view name) const;

    /// Indices come from the Find calls and must not be kNotFound.
    void SetTrigger(int trigger) { _pendingTriggers[Checked(trigger, _pendingTriggers.size())] = true; }
    void ResetTrigger(int trigger) { _pendingTriggers[Checked(trigger, _pendingTriggers.size())] = false; }
    void SetInteger(int integer, int value) { _integers[Checked(integer, _integers.size())] = value; }
    [[nodiscard]] int GetInteger(int integer) const { return _integers[Checked(integer, _integers.size())]; }

    /// Snaps to `state` at `normalisedTime` (negative or NaN times count as 0).
    void Play(int state, float normalisedTime);
    /// Runs the current state's clock by `deltaSeconds` × its clip's speed, fires the first ready
    /// transition in authored order and repeats from the new state (at most as many firings as
    /// there are transitions, so a cycle cannot hang), then clears the triggers that fired nothing.
    /// Triggers set together thus all take effect in one frame.
    void Advance(float deltaSeconds);

    /// kNotFound without a controller.
    [[nodiscard]] int CurrentState() const { return _state; }
    /// Seconds in the state / clip length; grows past 1 as the clip runs on (for a looping clip
    /// its whole part counts the loops). A clip without a positive length counts as at its end.
    [[nodiscard]] float NormalisedTime() const;
    /// Seconds into the current clip at which to sample its pose: wrapped for a looping clip,
    /// held at the end otherwise.
    [[nodiscard]] float ClipTime() const;

private:
    struct Condition {
        int integer;
        ConditionMode mode;
        int threshold;
    };
    struct Transition {
        int from;  ///< kNotFound: any state
        int to;
        int trigger;  ///< kNotFound: none
        std::vector<Condition> conditions;
        std::optional<float> exitTime;
    };

    static std::size_t Checked(int index, std::size_t size);
    [[nodiscard]] const AnimationClip& CurrentClip() const;
    [[nodiscard]] bool IsReady(const Transition& transition) const;
    [[nodiscard]] bool Holds(const Condition& condition) const;
    [[nodiscard]] const Transition* FirstReadyTransition() const;
    void ResolveTransitions();

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<Transition> _transitions;
    std::vector<bool> _pendingTriggers;
    std::vector<int> _integers;
    int _state = kNotFound;
    float _stateSeconds = 0.0f;
};

}  // namespace engine
