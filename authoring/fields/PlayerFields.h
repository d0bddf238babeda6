#pragma once
// How content fills the authored fields of the player side: the car, its movement settings and
// gears, the player controller and the game screen.

#include <memory>
#include <string>

#include "authoring/ContentSource.h"
#include "engine/content/ContentNode.h"
#include "engine/scene/Authoring.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

class GameScreen;
class GearInfo;
class PlayerCar;
class PlayerCarMovementSettings;
class PlayerController;

template <>
struct engine::Authoring<GearInfo, authoring::ContentSource> {
    static void Read(GearInfo& gear, const engine::ContentNode& node);
};

template <>
struct engine::Authoring<PlayerCarMovementSettings, authoring::ContentSource> {
    /// Besides the fields: at least one gear, top speeds rising gear by gear, a cruising speed the
    /// top gear reaches, and lane-change curves that stay above 0 (they divide the frame time).
    static void Read(PlayerCarMovementSettings& settings, const engine::ContentNode& node);
};

template <>
struct engine::Authoring<PlayerCar, authoring::ContentSource> {
    struct Fields {
        std::string id;
        std::shared_ptr<const PlayerCarMovementSettings> movementSettings;
        engine::Ref<engine::Transform> minPositionTransform;
        engine::Ref<engine::Transform> maxPositionTransform;
    };
    static void Apply(PlayerCar& playerCar, const Fields& fields);
};

template <>
struct engine::Authoring<PlayerController, authoring::ContentSource> {
    static void Apply(PlayerController& playerController, engine::Transform& rootTransform,
                      const std::string& controlType);
};

template <>
struct engine::Authoring<GameScreen, authoring::ContentSource> {
    struct Fields {
        engine::Ref<engine::Image> image;
        engine::Ref<engine::GameObject> fingerTutorial;
        engine::Ref<engine::GameObject> generalTutorial;
        engine::Ref<engine::Text> tutorialMessage;
    };
    static void Apply(GameScreen& gameScreen, const Fields& fields);
};
