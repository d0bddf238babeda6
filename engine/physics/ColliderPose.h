#pragma once
// Where colliders and bodies are, read from their transforms. Internal to the physics module.

#include <LinearMath/btTransform.h>

namespace engine {

class Transform;
struct ColliderState;

/// World position and rotation of the transform's object (scale is not part of a pose).
btTransform ObjectWorldPose(const Transform& transform);
/// World pose of the collider's centre, turned with its object.
btTransform ColliderWorldPose(const ColliderState& state);
/// Pose of the collider's centre relative to `bodyTransform` (its own or an ancestor's), in world
/// units. Built from local values only, so it is bit-for-bit stable while nothing in between moves.
btTransform ColliderPoseInBody(const ColliderState& state, const Transform& bodyTransform);
/// Poses the collider for the overlap tests where its transform is now (its world pose and
/// bounding box), if it moved or was reshaped since it was last posed.
void PoseForOverlaps(ColliderState& state);

}  // namespace engine
