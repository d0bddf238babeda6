#pragma once
// Tags one trigger volume of a traffic car with its kind.

#include "engine/scene/Authoring.h"
#include "engine/scene/Component.h"
#include "game/traffic/TrafficCarColliderType.h"

class TrafficCarCollider final : public engine::Component {
    template <class, class> friend struct engine::Authoring;

public:
    [[nodiscard]] ::TrafficCarColliderType TrafficCarColliderType() const { return _trafficCarColliderType; }

private:
    ::TrafficCarColliderType _trafficCarColliderType = ::TrafficCarColliderType::Forward;
};
