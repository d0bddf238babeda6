/*
 * Checks authored controllers and reports what is wrong as text, changing nothing.
 * ValidateController looks inside the controller alone, ValidateNames compares it with names that
 * a user of it needs, and ValidateBindings compares its tracks with a real object tree. Each
 * gathers its findings in a list and carries on after a problem, so one run shows them together.
 * The small Defines helpers answer whether a name exists and are shared by the transition and name
 * checks.
 */
#include "engine/media/AnimatorValidation.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/media/AnimationBinding.h"
#include "engine/media/IAlphaTarget.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string ControllerLabel(const AnimatorController& controller) { return "controller " + Quoted(controller.name); }

// The three Defines functions share one signature so that AddMissing can take any of them as a
// function pointer.
bool DefinesState(const AnimatorController& controller, std::string_view name) {
    return std::any_of(controller.states.begin(), controller.states.end(),
                       [name](const AnimatorState& state) { return state.name == name; });
}
bool DefinesTrigger(const AnimatorController& controller, std::string_view name) {
    return std::find(controller.triggers.begin(), controller.triggers.end(), name) != controller.triggers.end();
}
bool DefinesInteger(const AnimatorController& controller, std::string_view name) {
    return std::any_of(controller.integers.begin(), controller.integers.end(),
                       [name](const IntegerParameter& integer) { return integer.name == name; });
}

// Compares the whole text, so two problems merge only when their wording is identical.
void AddOnce(std::vector<std::string>& problems, std::string problem) {
    if (std::find(problems.begin(), problems.end(), problem) == problems.end()) problems.push_back(std::move(problem));
}

// These overloads let CheckUniqueNames read a name from any of the three item types, a trigger
// being its own name.
const std::string& NameOf(const AnimatorState& state) { return state.name; }
const std::string& NameOf(const std::string& trigger) { return trigger; }
const std::string& NameOf(const IntegerParameter& integer) { return integer.name; }

// Compares each item with those before it. A name used three times matches as three pairs, but the
// sentence is the same for each, so AddOnce keeps one.
template <class T>
void CheckUniqueNames(const AnimatorController& controller, const std::vector<T>& items, std::string_view kind,
                      std::vector<std::string>& problems) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (NameOf(items[i]) != NameOf(items[j])) continue;
            AddOnce(problems, ControllerLabel(controller) + " defines " + std::string(kind) + " " +
                                  Quoted(NameOf(items[i])) + " more than once; give each its own name");
        }
    }
}

void CheckClips(const AnimatorController& controller, std::vector<std::string>& problems) {
    for (const AnimatorState& state : controller.states) {
        const std::string where = "state " + Quoted(state.name) + " of " + ControllerLabel(controller);
        // Written as a negated comparison so that NaN, which fails every ordering, is caught too;
        // isfinite then catches infinity.
        if (!(state.clip.length > 0.0f) || !std::isfinite(state.clip.length)) {
            // A stream prints the number compactly, as -1 where std::to_string would give
            // -1.000000.
            std::ostringstream problem;
            problem << where << " has clip length " << state.clip.length << "; give it a positive length in seconds";
            problems.push_back(problem.str());
        }
        // Zero passes here, unlike for the length, because it is the way to hold a pose.
        if (!(state.clip.speed >= 0.0f) || !std::isfinite(state.clip.speed)) {
            std::ostringstream problem;
            problem << where << " has clip speed " << state.clip.speed << "; use 1 for normal speed or 0 to hold";
            problems.push_back(problem.str());
        }
    }
}

// The index is the zero-based place in the authored list. It is part of the label because several
// transitions may join the same two states.
std::string TransitionLabel(const AnimatorController& controller, std::size_t index) {
    const AnimatorTransition& transition = controller.transitions[index];
    return "transition " + std::to_string(index) + " (" + (transition.from ? Quoted(*transition.from) : "any state") +
           " to " + Quoted(transition.to) + ") of " + ControllerLabel(controller);
}

void CheckTransition(const AnimatorController& controller, std::size_t index, std::vector<std::string>& problems) {
    const AnimatorTransition& transition = controller.transitions[index];
    const std::string where = TransitionLabel(controller, index);
    // Appends without looking for duplicates, since the label already carries the transition's own
    // index.
    const auto undefined = [&](std::string_view kind, std::string_view name) {
        problems.push_back(where + " names " + std::string(kind) + " " + Quoted(name) +
                           ", which the controller does not define; define it or fix the name");
    };
    // An absent source means any state and needs no lookup, whereas the target must always exist.
    if (transition.from && !DefinesState(controller, *transition.from)) undefined("state", *transition.from);
    if (!DefinesState(controller, transition.to)) undefined("state", transition.to);
    if (!transition.trigger.empty() && !DefinesTrigger(controller, transition.trigger)) {
        undefined("trigger", transition.trigger);
    }
    for (const IntegerCondition& condition : transition.conditions) {
        if (!DefinesInteger(controller, condition.parameter)) undefined("integer", condition.parameter);
    }
    // The range test sits inside the negation so that NaN is reported along with negative and
    // infinite times; 0 is accepted.
    if (transition.exitTime && !(*transition.exitTime >= 0.0f && std::isfinite(*transition.exitTime))) {
        std::ostringstream problem;
        problem << where << " has exit time " << *transition.exitTime
                << "; use a normalised time of 0 or more (1 is the end of the clip)";
        problems.push_back(problem.str());
    }
    if (transition.trigger.empty() && transition.conditions.empty() && !transition.exitTime) {
        problems.push_back(where + " has no trigger, condition or exit time, so it would fire the moment it is "
                                   "reached; give it something to wait for");
    }
}

// Keeps the order of the names given, and a name listed twice is reported twice.
void AddMissing(std::vector<std::string>& missing, std::span<const std::string_view> names, std::string_view kind,
                bool (*defines)(const AnimatorController&, std::string_view), const AnimatorController& controller) {
    for (std::string_view name : names) {
        if (!defines(controller, name)) missing.push_back(std::string(kind) + " " + Quoted(name));
    }
}

}  // namespace

std::vector<std::string> ValidateController(const AnimatorController& controller) {
    std::vector<std::string> problems;
    // The remaining checks still run without states, so each transition's target is then reported
    // as undefined as well.
    if (controller.states.empty()) {
        problems.push_back(ControllerLabel(controller) +
                           " has no states; give it at least one (the first is where it begins)");
    }
    CheckUniqueNames(controller, controller.states, "state", problems);
    CheckUniqueNames(controller, controller.triggers, "trigger", problems);
    CheckUniqueNames(controller, controller.integers, "integer", problems);
    CheckClips(controller, problems);
    for (std::size_t i = 0; i < controller.transitions.size(); ++i) CheckTransition(controller, i, problems);
    return problems;
}

std::vector<std::string> ValidateNames(const AnimatorController& controller, std::span<const std::string_view> triggers,
                                       std::span<const std::string_view> integers,
                                       std::span<const std::string_view> states) {
    // The result is grouped by kind: triggers first, then integers, then states. An empty span
    // adds nothing.
    std::vector<std::string> missing;
    AddMissing(missing, triggers, "trigger", DefinesTrigger, controller);
    AddMissing(missing, integers, "integer", DefinesInteger, controller);
    AddMissing(missing, states, "state", DefinesState, controller);
    return missing;
}

// The objects below the animator must already exist when this runs, because paths are looked up in
// the live tree.
std::vector<std::string> ValidateBindings(const AnimatorController& controller, GameObject& animatorObject) {
    std::vector<std::string> problems;
    for (const AnimatorState& state : controller.states) {
        const std::string where = "state " + Quoted(state.name) + " of " + ControllerLabel(controller);
        for (const AnimationTrack& track : state.clip.tracks) {
            GameObject* object = FindAnimatedObject(animatorObject, track.path);
            if (!object) {
                // Several tracks often share a path: if "Wheel" is missing, its PositionX and
                // PositionY tracks in one state give one sentence. Another state animating it
                // gives its own, as the state's name is in the text.
                AddOnce(problems, where + " animates " + Quoted(track.path) + ", which is not found below " +
                                      Quoted(animatorObject.Name()) + "; fix the path or add the object");
            } else if (track.channel == AnimatedChannel::Alpha && !object->GetComponent<IAlphaTarget>()) {
                // An empty path means the animator's own object, so that object's name is shown
                // instead of a pair of empty quotes.
                AddOnce(problems, where + " fades " + Quoted(track.path.empty() ? animatorObject.Name() : track.path) +
                                      ", which has no graphic to fade; add one or drop the alpha track");
            }
        }
    }
    return problems;
}

}  // namespace engine
