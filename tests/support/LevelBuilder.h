#pragma once
// Roads, and levels laid on them, for game tests.

#include <memory>
#include <optional>
#include <utility>

#include "bezier/RoadMesh.h"
#include "bezier/RoadPath.h"
#include "game/flow/Level.h"
#include "game/player/PlayerController.h"
#include "support/SharedAuthoring.h"

namespace testing_support {

/// A road's centre line with the mesh laid along it.
struct Road {
    std::shared_ptr<const bezier::RoadPath> path;
    std::shared_ptr<const bezier::RoadMesh> mesh;
};

/// A straight, flat path from the origin along +z, `length` units long.
inline std::shared_ptr<const bezier::RoadPath> StraightRoadPath(float length) {
    bezier::RoadPathDescription description;
    description.anchors = {{engine::Vector3(0.0f), std::nullopt, std::nullopt},
                           {engine::Vector3(0.0f, 0.0f, length), std::nullopt, std::nullopt}};
    return std::make_shared<const bezier::RoadPath>(description);
}

/// `path` with a mesh of `settings` (by default lanes 8 wide either side of the path).
inline Road MeshedRoad(std::shared_ptr<const bezier::RoadPath> path, const bezier::RoadMeshSettings& settings = {}) {
    auto mesh = std::make_shared<const bezier::RoadMesh>(*path, settings);
    return {std::move(path), std::move(mesh)};
}

/// A straight road `length` long from the origin along +z, meshed with `settings`.
inline Road StraightRoad(float length, const bezier::RoadMeshSettings& settings = {}) {
    return MeshedRoad(StraightRoadPath(length), settings);
}

}  // namespace testing_support

template <>
struct engine::Authoring<Level, testing_support::SharedBuilderTag> {
    /// Lays `road` as the level's road, driven from `startDistance` to `targetDistance` along it.
    static void LayRoad(Level& level, const testing_support::Road& road, float startDistance, float targetDistance) {
        level._roadPath = road.path;
        level._roadMesh = road.mesh;
        Distances(level, startDistance, targetDistance);
    }
    static void Distances(Level& level, float startDistance, float targetDistance) {
        level._startDistance = startDistance;
        level._targetDistance = targetDistance;
    }
    /// The player controller the level hands to whoever asks for it (the traffic, the cameras).
    static void Player(Level& level, PlayerController& playerController) { level._playerController = playerController; }
};
