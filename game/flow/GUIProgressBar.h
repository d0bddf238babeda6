#pragma once
// Moves a marker between two authored points as the running level's progress grows.

#include "engine/scene/Authoring.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
}

class Level;

class GUIProgressBar : public engine::Component {
    template <class, class> friend struct engine::Authoring;

protected:
    /// Binds to the game controller's level, if any, and follows GameEvents.OnLevelStarted.
    void OnEnable() override;
    void OnDisable() override;

private:
    void GameEvents_OnLevelStarted(Level* level);
    void _level_OnCurrentProgressChanged(float progress);
    /// Follows `level`'s progress instead of the bound level's, and places the marker.
    void BindLevel(Level& level);
    void UnbindLevel();
    /// Marker at the interpolation of the two end points by `progress` clamped to 0..1.
    void PlaceMarker(float progress);

    engine::Ref<engine::Transform> _minPositionTransform;
    engine::Ref<engine::Transform> _maxPositionTransform;
    engine::Ref<engine::Transform> _movingTransform;
    engine::Ref<Level> _level;
};
