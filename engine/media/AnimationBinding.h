#pragma once
// The tracks of a controller's clips bound to the objects they animate, found once by path below
// the animator's object, and the writing of a clip's pose onto them.
//
// A clip writes only the channels it has tracks for; the others keep what they last were. For
// rotation that is kept per object as Euler angles, since a rotation cannot be split back into
// its three angles unambiguously.

#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/IAlphaTarget.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {

/// The object a track's path names below `root` ("" is `root` itself), or nullptr.
[[nodiscard]] GameObject* FindAnimatedObject(GameObject& root, std::string_view path);

class AnimationBinding {
public:
    /// Binds every track of every state; tracks whose object is missing are left out
    /// (ValidateBindings tells the content loader about them).
    void Bind(const AnimatorController& controller, GameObject& root);
    void Clear();
    [[nodiscard]] bool IsBound() const { return _bound; }

    /// Poses the bound objects as state `state`, playing `clip`, has them `clipSeconds` in.
    /// Objects destroyed since binding are skipped.
    void Apply(int state, const AnimationClip& clip, float clipSeconds);

private:
    struct Target {
        Ref<GameObject> object;
        Ref<IAlphaTarget> alpha;
        Vector3 eulerDegrees;
    };
    struct BoundTrack {
        std::size_t target;
        std::size_t track;  ///< index in the state's clip
    };

    std::size_t TargetFor(GameObject& object);
    void ApplyToTarget(Target& target, GameObject& object, const AnimationClip& clip,
                       const BoundTrack* first, const BoundTrack* last, float clipSeconds);

    std::vector<Target> _targets;
    std::vector<std::vector<BoundTrack>> _tracksByState;  ///< grouped by target
    bool _bound = false;
};

}  // namespace engine
