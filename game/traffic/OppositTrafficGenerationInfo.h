#pragma once
// A weighted delay between two oncoming cars.

#include "engine/scene/Authoring.h"
#include "game/traffic/IWeightRandomInfo.h"

class OppositTrafficGenerationInfo final : public IWeightRandomInfo {
    template <class, class> friend struct engine::Authoring;

public:
    /// Seconds of scaled time until the next oncoming car.
    [[nodiscard]] float Delay() const { return _delay; }
    [[nodiscard]] float Weight() const override { return _weight; }

private:
    float _delay = 0.0f;
    float _weight = 0.0f;
};
