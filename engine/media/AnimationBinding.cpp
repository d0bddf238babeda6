/*
 * Connects the tracks of animation clips to the objects they drive. Bind resolves each track's
 * path once and groups the tracks of a state by target; Apply then walks those groups, samples the
 * curves and writes each object's pose in one go. Targets are shared by all states, so the Euler
 * angles kept in them carry over from one state to the next.
 */
#include "engine/media/AnimationBinding.h"

#include <algorithm>
#include <optional>

namespace engine {

namespace {

// Relies on the X, Y and Z enumerators of a group being consecutive: RotationZ minus RotationX
// gives 2, the index of z.
int AxisOf(AnimatedChannel channel, AnimatedChannel firstOfGroup) {
    return static_cast<int>(channel) - static_cast<int>(firstOfGroup);
}

}  // namespace

GameObject* FindAnimatedObject(GameObject& root, std::string_view path) {
    return path.empty() ? &root : root.FindChild(path);
}

void AnimationBinding::Bind(const AnimatorController& controller, GameObject& root) {
    Clear();
    for (const AnimatorState& state : controller.states) {
        // Added even if no track binds, so that Apply can index this list by state number.
        std::vector<BoundTrack>& bound = _tracksByState.emplace_back();
        const std::vector<AnimationTrack>& tracks = state.clip.tracks;
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            // A track whose path finds no object is left out. The stored i indexes the clip's
            // tracks, so Apply must be given a clip with the same track order.
            if (GameObject* object = FindAnimatedObject(root, tracks[i].path)) bound.push_back({TargetFor(*object), i});
        }
        // Apply needs each target's tracks side by side: targets 0, 1, 0 become 0, 0, 1. Stability
        // keeps clip order within a target, so the later of two tracks on one channel wins.
        std::stable_sort(bound.begin(), bound.end(),
                         [](const BoundTrack& a, const BoundTrack& b) { return a.target < b.target; });
    }
    _bound = true;
}

void AnimationBinding::Clear() {
    _targets.clear();
    _tracksByState.clear();
    _bound = false;
}

// Finds or adds the object's entry. It returns an index because a pointer into _targets could
// dangle once the vector grows.
std::size_t AnimationBinding::TargetFor(GameObject& object) {
    for (std::size_t i = 0; i < _targets.size(); ++i) {
        if (_targets[i].object.Get() == &object) return i;
    }
    // Angles are remembered here because reading them back from a quaternion can give another
    // triple: (100, 0, 0) comes back as about (80, 180, 180), which would spoil a clip that
    // animates a single axis.
    const Vector3 eulerDegrees = EulerAngles(object.GetTransform().LocalRotation());
    _targets.push_back({object, object.GetComponent<IAlphaTarget>(), eulerDegrees});
    return _targets.size() - 1;
}

void AnimationBinding::Apply(int state, const AnimationClip& clip, float clipSeconds) {
    const std::vector<BoundTrack>& tracks = _tracksByState[static_cast<std::size_t>(state)];
    const BoundTrack* const end = tracks.data() + tracks.size();
    for (const BoundTrack* first = tracks.data(); first != end;) {
        // Advances past the run of tracks with the same target, leaving [first, last) as one
        // group.
        const BoundTrack* last = first;
        while (last != end && last->target == first->target) ++last;
        Target& target = _targets[first->target];
        if (GameObject* object = target.object.Get()) ApplyToTarget(target, *object, clip, first, last, clipSeconds);
        first = last;
    }
}

void AnimationBinding::ApplyToTarget(Target& target, GameObject& object, const AnimationClip& clip,
                                     const BoundTrack* first, const BoundTrack* last, float clipSeconds) {
    Transform& transform = object.GetTransform();
    // Starting from the current pose keeps the axes that have no track.
    Vector3 position = transform.LocalPosition();
    Vector3 scale = transform.LocalScale();
    bool moves = false, rotates = false, scales = false;
    // Stays empty without an Active track, so the object's own state is then left alone.
    std::optional<bool> active;

    for (const BoundTrack* bound = first; bound != last; ++bound) {
        const AnimationTrack& track = clip.tracks[bound->track];
        const float value = track.curve.Evaluate(clipSeconds);
        switch (track.channel) {
            case AnimatedChannel::PositionX:
            case AnimatedChannel::PositionY:
            case AnimatedChannel::PositionZ:
                position[AxisOf(track.channel, AnimatedChannel::PositionX)] = value;
                moves = true;
                break;
            case AnimatedChannel::RotationX:
            case AnimatedChannel::RotationY:
            case AnimatedChannel::RotationZ:
                target.eulerDegrees[AxisOf(track.channel, AnimatedChannel::RotationX)] = value;
                rotates = true;
                break;
            case AnimatedChannel::ScaleX:
            case AnimatedChannel::ScaleY:
            case AnimatedChannel::ScaleZ:
                scale[AxisOf(track.channel, AnimatedChannel::ScaleX)] = value;
                scales = true;
                break;
            case AnimatedChannel::Active:
                active = value > 0.5f;
                break;
            case AnimatedChannel::Alpha:
                if (IAlphaTarget* alpha = target.alpha.Get()) alpha->SetAlpha(value);
                break;
        }
    }

    // Groups without a track are not written, so position, rotation or scale set elsewhere
    // survives.
    if (moves) transform.SetLocalPosition(position);
    if (rotates) transform.SetLocalRotation(Euler(target.eulerDegrees));
    if (scales) transform.SetLocalScale(scale);
    // Last: switching an object on or off runs lifecycle calls, which should see the new pose.
    if (active) object.SetActive(*active);
}

}  // namespace engine
