#pragma once
// The slot markers of a traffic car template: the rear and front ends of the space the car takes
// in a row of cars, by world z on a freshly created car.

#include "engine/scene/Authoring.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
}

class TrafficCar;

class TrafficCarPositionSwimmer : public engine::Component {
    template <class, class> friend struct engine::Authoring;

public:
    [[nodiscard]] ::TrafficCar* TrafficCar() const { return _trafficCar.Get(); }
    /// Rear end of the car's slot.
    [[nodiscard]] engine::Transform* MinPositionTransform() const { return _minPositionTransform.Get(); }
    /// Front end of the car's slot.
    [[nodiscard]] engine::Transform* MaxPositionTransform() const { return _maxPositionTransform.Get(); }

private:
    engine::Ref<::TrafficCar> _trafficCar;
    engine::Ref<engine::Transform> _minPositionTransform;
    engine::Ref<engine::Transform> _maxPositionTransform;
};
