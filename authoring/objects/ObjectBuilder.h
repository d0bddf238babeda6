#pragma once
// Turns object descriptions into scene objects with their engine components.

#include <vector>

#include "authoring/objects/ObjectDescription.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace authoring {

/// Builds `description` and its children under `parent` (local pose as described).
engine::GameObject& BuildObject(engine::Scene& scene, const ObjectDescription& description, engine::Transform* parent);
/// Builds each of `descriptions` under `parent`, in order.
void BuildObjects(engine::Scene& scene, const std::vector<ObjectDescription>& descriptions, engine::GameObject& parent);

}  // namespace authoring
