#pragma once

namespace engine {

class PhysicsWorld {
public:
    void Step(float deltaTime);
};

}  // namespace engine
