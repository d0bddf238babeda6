/*
 * Turns the JSON of an animator controller into an engine::AnimatorController. Small readers each
 * convert one kind of node and return it by value, ReadAnimatorController collects the results,
 * and the engine's validation then checks the assembled whole. Problems are attached to content
 * nodes, so the function hands back a controller even when validation finds some.
 */
#include "authoring/assets/AnimatorControllerReader.h"

#include "authoring/ContentChecks.h"
#include "engine/media/AnimatorValidation.h"

namespace authoring {

namespace {

using engine::ContentNode;

// A channel can be used in content only if it has an entry here, so a channel added to the engine
// needs one too.
constexpr engine::EnumName<engine::AnimatedChannel> kChannelNames[] = {
    {"PositionX", engine::AnimatedChannel::PositionX}, {"PositionY", engine::AnimatedChannel::PositionY},
    {"PositionZ", engine::AnimatedChannel::PositionZ}, {"RotationX", engine::AnimatedChannel::RotationX},
    {"RotationY", engine::AnimatedChannel::RotationY}, {"RotationZ", engine::AnimatedChannel::RotationZ},
    {"ScaleX", engine::AnimatedChannel::ScaleX},       {"ScaleY", engine::AnimatedChannel::ScaleY},
    {"ScaleZ", engine::AnimatedChannel::ScaleZ},       {"Active", engine::AnimatedChannel::Active},
    {"Alpha", engine::AnimatedChannel::Alpha},
};

constexpr engine::EnumName<engine::ConditionMode> kConditionModeNames[] = {
    {"Equals", engine::ConditionMode::Equals},
    {"Greater", engine::ConditionMode::Greater},
    {"Less", engine::ConditionMode::Less},
};

engine::AnimationTrack ReadTrack(const ContentNode& node) {
    node.ExpectOnly({"path", "channel", "curve"});
    return {node.Optional<std::string>("path", ""), node.RequiredEnum("channel", kChannelNames),
            node.Required<engine::Curve>("curve")};
}

engine::AnimatorState ReadState(const ContentNode& node) {
    node.ExpectOnly({"name", "length", "loop", "speed", "tracks"});
    engine::AnimatorState state;
    state.name = node.Required<std::string>("name");
    // The fallbacks are taken from the freshly made clip, so an absent key keeps the engine's
    // default without repeating it here. The length has to be above zero, whereas a speed of 0 is
    // accepted.
    state.clip.length = OptionalPositive(node, "length", state.clip.length);
    state.clip.loop = node.Optional<bool>("loop", state.clip.loop);
    state.clip.speed = OptionalNonNegative(node, "speed", state.clip.speed);
    for (const ContentNode& track : node.OptionalChild("tracks").Elements()) {
        state.clip.tracks.push_back(ReadTrack(track));
    }
    return state;
}

engine::IntegerCondition ReadCondition(const ContentNode& node) {
    node.ExpectOnly({"integer", "mode", "value"});
    return {node.Required<std::string>("integer"), node.RequiredEnum("mode", kConditionModeNames),
            node.Required<int>("value")};
}

engine::AnimatorTransition ReadTransition(const ContentNode& node) {
    node.ExpectOnly({"from", "to", "trigger", "conditions", "exitTime"});
    engine::AnimatorTransition transition;
    // Tested with HasKey because no default is chosen here: when the key is absent, the field
    // stays as AnimatorTransition sets it. The same goes for exitTime below.
    if (node.HasKey("from")) transition.from = node.Required<std::string>("from");
    transition.to = node.Required<std::string>("to");
    transition.trigger = node.Optional<std::string>("trigger", "");
    for (const ContentNode& condition : node.OptionalChild("conditions").Elements()) {
        transition.conditions.push_back(ReadCondition(condition));
    }
    if (node.HasKey("exitTime")) transition.exitTime = node.Required<float>("exitTime");
    return transition;
}

engine::IntegerParameter ReadInteger(const ContentNode& node) {
    node.ExpectOnly({"name", "default"});
    return {node.Required<std::string>("name"), node.Optional<int>("default", 0)};
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> ReadAnimatorController(const ContentNode& node, std::string name) {
    node.ExpectOnly({"states", "triggers", "integers", "transitions"});
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = std::move(name);
    // States are read with Child, the other lists with OptionalChild, so a controller may leave
    // out triggers, integers and transitions but not its states.
    for (const ContentNode& state : node.Child("states").Elements()) controller->states.push_back(ReadState(state));
    for (const ContentNode& trigger : node.OptionalChild("triggers").Elements()) {
        controller->triggers.push_back(trigger.As<std::string>());
    }
    for (const ContentNode& integer : node.OptionalChild("integers").Elements()) {
        controller->integers.push_back(ReadInteger(integer));
    }
    for (const ContentNode& transition : node.OptionalChild("transitions").Elements()) {
        controller->transitions.push_back(ReadTransition(transition));
    }
    // Must wait until all lists are filled, because a transition refers by name to states and
    // parameters from the other lists. The problems are attached to the controller's root node,
    // not to the entry that caused them.
    for (std::string& problem : engine::ValidateController(*controller)) node.AddProblem(std::move(problem));
    return controller;
}

}  // namespace authoring
