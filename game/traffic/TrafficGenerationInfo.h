#pragma once
// A weighted gap between two rows of same-direction cars.

#include "engine/scene/Authoring.h"
#include "game/traffic/IWeightRandomInfo.h"

class TrafficGenerationInfo final : public IWeightRandomInfo {
    template <class, class> friend struct engine::Authoring;

public:
    /// How far the row cursor moves on after a row (path distance, > 0).
    [[nodiscard]] float Distance() const { return _distance; }
    [[nodiscard]] float Weight() const override { return _weight; }

private:
    float _distance = 0.0f;
    float _weight = 0.0f;
};
