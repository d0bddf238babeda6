#pragma once
// Switching optional authored objects on and off.

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

/// Switches `object` on or off; an absent object is skipped.
inline void SetActiveIfPresent(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
