/*
 * Switches off collision between all layers, then switches on the few pairs the game needs.
 */
#include "authoring/PhysicsLayers.h"

#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsWorld.h"

namespace authoring {

void ConfigurePhysicsLayers(engine::PhysicsWorld& physics) {
    for (int a = 0; a < engine::LayerMatrix::LayerCount; ++a) {
        // Starting b at a visits each unordered pair once, a layer with itself included: (3, 5) is
        // cleared but (5, 3) is not visited.
        for (int b = a; b < engine::LayerMatrix::LayerCount; ++b) physics.SetLayerCollision(a, b, false);
    }
    const auto meet = [&physics](PhysicsLayer a, PhysicsLayer b) {
        physics.SetLayerCollision(LayerIndex(a), LayerIndex(b), true);
    };
    meet(PhysicsLayer::PlayerCar, PhysicsLayer::TrafficVolume);
    meet(PhysicsLayer::TrafficDetector, PhysicsLayer::TrafficVolume);
    meet(PhysicsLayer::TrafficBody, PhysicsLayer::TrafficBody);
    meet(PhysicsLayer::TrafficBody, PhysicsLayer::Ground);
    meet(PhysicsLayer::TrafficBody, PhysicsLayer::Defender);
}

}  // namespace authoring
