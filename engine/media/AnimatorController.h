#pragma once
// An authored animation controller: named states that each play one clip, the parameters that
// drive it, and the transitions between states. Loaded once and shared read-only
// (std::shared_ptr<const AnimatorController>) by every animator that uses it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Curve.h"

namespace engine {

/// What one track of a clip writes on its object.
enum class AnimatedChannel : std::uint8_t {
    PositionX, PositionY, PositionZ,  ///< local position, world units
    RotationX, RotationY, RotationZ,  ///< local Euler angles, degrees
    ScaleX, ScaleY, ScaleZ,           ///< local scale
    Active,                           ///< the object is active while the curve is above 0.5
    Alpha,                            ///< opacity 0..1 of the object's IAlphaTarget (a UI graphic)
};

struct AnimationTrack {
    std::string path;  ///< object below the animator's, "Wheel" or "Body/Needle"; "" for its own
    AnimatedChannel channel = AnimatedChannel::PositionX;
    Curve curve;       ///< value over the clip's time in seconds
};

struct AnimationClip {
    float length = 1.0f;  ///< seconds; normalised time 1 is the end of the clip
    bool loop = false;    ///< a looping clip starts over at its end; otherwise it holds its last pose
    float speed = 1.0f;   ///< multiplies scaled time; 0 holds the pose for states posed by Play
    std::vector<AnimationTrack> tracks;
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
};

enum class ConditionMode : std::uint8_t { Equals, Greater, Less };

/// Holds while `parameter` compares to `threshold` as `mode` says.
struct IntegerCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::Equals;
    int threshold = 0;
};

/// A snap from one state to another. Everything it names must hold at once: the trigger is
/// set, every condition holds and the normalised time has reached the exit time.
struct AnimatorTransition {
    std::optional<std::string> from;  ///< source state; none: from any state
    std::string to;
    std::string trigger;                       ///< "" for none
    std::vector<IntegerCondition> conditions;  ///< all must hold
    std::optional<float> exitTime;             ///< normalised time of the source state, e.g. 1 = its end
};

struct IntegerParameter {
    std::string name;
    int defaultValue = 0;
};

struct AnimatorController {
    std::string name;                             ///< for messages
    std::vector<AnimatorState> states;            ///< the first one is where an animator begins
    std::vector<std::string> triggers;
    std::vector<IntegerParameter> integers;
    std::vector<AnimatorTransition> transitions;  ///< tried in this order
};

}  // namespace engine
