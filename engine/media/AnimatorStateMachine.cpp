/*
 * Runs a controller by index: names are resolved in the constructor, and from then on states,
 * triggers and integers are positions in the controller's lists. Advance moves the clock, then
 * repeatedly asks for the first ready transition and snaps to its target. Readiness depends on the
 * current state, the pending triggers, the integers and the normalised time, all held here.
 * NormalisedTime and ClipTime derive from the same seconds counter, the first for exit times and
 * the second for sampling.
 */
#include "engine/media/AnimatorStateMachine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

// Linear scan in which the first match wins, so a later item with a duplicate name can't be
// reached by name.
template <class T, class Name>
int IndexOf(const std::vector<T>& items, std::string_view name, Name nameOf) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (nameOf(items[i]) == name) return static_cast<int>(i);
    }
    return AnimatorStateMachine::kNotFound;
}

const std::string& StateName(const AnimatorState& state) { return state.name; }
const std::string& TriggerName(const std::string& trigger) { return trigger; }
const std::string& IntegerName(const IntegerParameter& integer) { return integer.name; }

}  // namespace

AnimatorStateMachine::AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller)
    : _controller(std::move(controller)) {
    if (!_controller) return;
    // Both parameter lists run parallel to the controller's: entry i here belongs to trigger or
    // integer i there.
    _pendingTriggers.assign(_controller->triggers.size(), false);
    for (const IntegerParameter& integer : _controller->integers) _integers.push_back(integer.defaultValue);
    // With no states _state stays kNotFound, which Advance, NormalisedTime and ClipTime test
    // before touching a clip.
    if (!_controller->states.empty()) _state = 0;
    ResolveTransitions();
}

int AnimatorStateMachine::FindState(std::string_view name) const {
    return _controller ? IndexOf(_controller->states, name, StateName) : kNotFound;
}

int AnimatorStateMachine::FindTrigger(std::string_view name) const {
    return _controller ? IndexOf(_controller->triggers, name, TriggerName) : kNotFound;
}

int AnimatorStateMachine::FindInteger(std::string_view name) const {
    return _controller ? IndexOf(_controller->integers, name, IntegerName) : kNotFound;
}

std::size_t AnimatorStateMachine::Checked(int index, std::size_t size) {
    assert(index >= 0 && static_cast<std::size_t>(index) < size && "animator parameter index out of range");
    (void)size;
    // The cast comes after the check because a negative index would turn into a huge unsigned one.
    return static_cast<std::size_t>(index);
}

void AnimatorStateMachine::ResolveTransitions() {
    // A transition that names something the controller lacks is left out; ValidateController
    // reports it to the content loader.
    for (const AnimatorTransition& authored : _controller->transitions) {
        // kNotFound can mean "any state" or "no trigger" as well as a failed lookup. The authored
        // fields are needed to tell these apart, which the test below does.
        Transition transition{
            authored.from ? FindState(*authored.from) : kNotFound,
            FindState(authored.to),
            authored.trigger.empty() ? kNotFound : FindTrigger(authored.trigger),
            {},
            authored.exitTime,
        };
        bool resolved = transition.to != kNotFound && (!authored.from || transition.from != kNotFound) &&
                        (authored.trigger.empty() || transition.trigger != kNotFound);
        for (const IntegerCondition& condition : authored.conditions) {
            const int integer = FindInteger(condition.parameter);
            resolved = resolved && integer != kNotFound;
            // Pushed even when the integer is unknown; the whole transition is then dropped, so
            // Holds never sees that index.
            transition.conditions.push_back({integer, condition.mode, condition.threshold});
        }
        if (resolved) _transitions.push_back(std::move(transition));
    }
}

// Needs a controller and a current state; callers make sure of both first.
const AnimationClip& AnimatorStateMachine::CurrentClip() const {
    return _controller->states[static_cast<std::size_t>(_state)].clip;
}

void AnimatorStateMachine::Play(int state, float normalisedTime) {
    Checked(state, _controller ? _controller->states.size() : 0);
    _state = state;
    const float length = CurrentClip().length;
    // Normalised time 0.5 in a 2 second clip gives 1 second. NaN fails the comparison and falls to
    // 0.
    _stateSeconds = normalisedTime > 0.0f && length > 0.0f ? normalisedTime * length : 0.0f;
}

void AnimatorStateMachine::Advance(float deltaSeconds) {
    if (_state == kNotFound) return;
    // The clock moves before transitions are tried, so an exit time reached by this step fires in
    // this step.
    _stateSeconds += deltaSeconds * CurrentClip().speed;
    for (std::size_t pass = 0; pass < _transitions.size(); ++pass) {
        const Transition* ready = FirstReadyTransition();
        if (!ready) break;
        // Cleared before the next pass, so one setting of a trigger fires one transition.
        if (ready->trigger != kNotFound) _pendingTriggers[static_cast<std::size_t>(ready->trigger)] = false;
        _state = ready->to;
        // Time past the exit point is not carried over: leaving a 1 second clip at 1.03 starts the
        // next at 0, not 0.03.
        _stateSeconds = 0.0f;
    }
    std::fill(_pendingTriggers.begin(), _pendingTriggers.end(), false);
}

const AnimatorStateMachine::Transition* AnimatorStateMachine::FirstReadyTransition() const {
    for (const Transition& transition : _transitions) {
        if (IsReady(transition)) return &transition;
    }
    return nullptr;
}

bool AnimatorStateMachine::IsReady(const Transition& transition) const {
    if (transition.from != kNotFound && transition.from != _state) return false;
    // Without a trigger, a transition into the state it leaves would restart the clip every frame.
    if (transition.to == _state && transition.trigger == kNotFound) return false;
    const bool hasTrigger = transition.trigger != kNotFound;
    if (hasTrigger && !_pendingTriggers[static_cast<std::size_t>(transition.trigger)]) return false;
    // After a firing the time is 0, so a later pass can't meet a positive exit time unless the new
    // clip has no positive length and counts as 1.
    if (transition.exitTime && NormalisedTime() < *transition.exitTime) return false;
    return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                       [this](const Condition& condition) { return Holds(condition); });
}

bool AnimatorStateMachine::Holds(const Condition& condition) const {
    const int value = _integers[static_cast<std::size_t>(condition.integer)];
    switch (condition.mode) {
        case ConditionMode::Equals: return value == condition.threshold;
        case ConditionMode::Greater: return value > condition.threshold;
        case ConditionMode::Less: return value < condition.threshold;
    }
    return false;
}

float AnimatorStateMachine::NormalisedTime() const {
    if (_state == kNotFound) return 0.0f;
    const float length = CurrentClip().length;
    return length > 0.0f ? _stateSeconds / length : 1.0f;
}

float AnimatorStateMachine::ClipTime() const {
    if (_state == kNotFound) return 0.0f;
    const AnimationClip& clip = CurrentClip();
    if (!(clip.length > 0.0f)) return 0.0f;
    // At 2.5 seconds in a 1 second clip, a looping one samples 0.5 and any other samples 1.
    return clip.loop ? std::fmod(_stateSeconds, clip.length) : std::min(_stateSeconds, clip.length);
}

}  // namespace engine
