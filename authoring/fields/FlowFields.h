/*
 * Specialises engine::Authoring for the flow's types, with ContentSource as the second argument,
 * so that each has one static entry point through which content sets its fields. The two scene
 * settings offer Read, which takes a content node and does the parsing itself. The others offer
 * Apply, which takes values the caller has already built, grouped in a nested Fields struct for
 * the types that need several. A caller fills such a struct first and then passes it together with
 * the target object.
 */
#pragma once
// How content fills the authored fields of the game flow: the spine, the level, its start and
// finish settings, the screens and the car's level-state behaviours.

#include <memory>
#include <string>
#include <vector>

#include "authoring/ContentSource.h"
#include "engine/content/ContentNode.h"
#include "engine/math/Math.h"
#include "engine/scene/Authoring.h"
#include "engine/scene/Ref.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/PlayerCarsController.h"
#include "game/flow/ScreenTypes.h"

namespace bezier {
// Forward declarations are enough because these types are used here just as references, pointers
// or template arguments. The source file includes the definitions of the classes whose fields it
// writes.
class RoadPath;
class RoadMesh;
}  // namespace bezier
namespace engine {
class Animator;
class GameObject;
class Template;
class Text;
class Transform;
}  // namespace engine

class FinishLevelSceneSettings;
class GUIManager;
class GUIProgressBar;
class GUIScreen;
class Level;
class MainScreen;
class PlayerCarLevelFinishBehaviour;
class PlayerCarLevelStartBehaviour;
class StartLevelSceneSettings;
class TrafficController;

namespace authoring {

/// The objects both level-state behaviours of a car switch.
struct CarLevelStateObjects {
    // One bundle serves both behaviours, so a caller can build it once per car and pass it to
    // each, which keeps the two working on the same objects.
    engine::Ref<engine::GameObject> outCarObject;
    engine::Ref<engine::GameObject> inCarObject;
    engine::Ref<engine::GameObject> resultCamera;
    engine::Ref<engine::Animator> animator;
};

}  // namespace authoring

// An explicit specialisation must be declared before any use that would instantiate the template
// for these arguments, so code that calls Read or Apply has to include this header.
template <>
struct engine::Authoring<StartLevelSceneSettings, authoring::ContentSource> {
    static void Read(StartLevelSceneSettings& settings, const engine::ContentNode& node);
};

template <>
struct engine::Authoring<FinishLevelSceneSettings, authoring::ContentSource> {
    static void Read(FinishLevelSceneSettings& settings, const engine::ContentNode& node);
};

template <>
struct engine::Authoring<Level, authoring::ContentSource> {
    struct Fields {
        std::string id;
        std::shared_ptr<const bezier::RoadPath> roadPath;
        std::shared_ptr<const bezier::RoadMesh> roadMesh;
        // Both distances start at 0, and Apply copies them as they are, so a forgotten one
        // silently becomes 0 in the level.
        float targetDistance = 0.0f;
        float startDistance = 0.0f;
        // Shared and const: several levels can point at one settings object, and none can change
        // it through this pointer.
        std::shared_ptr<const StartLevelSceneSettings> startLevelSceneSettings;
        std::shared_ptr<const FinishLevelSceneSettings> finishLevelSceneSettings;
        // Non-owning, and null until the caller sets it.
        const engine::Template* finishPrefab = nullptr;
        engine::Color fogColor;
    };
    static void Apply(Level& level, const Fields& fields);
};

template <>
struct engine::Authoring<GameController, authoring::ContentSource> {
    struct Fields {
        engine::Ref<LevelsManager> levelsManager;
        engine::Ref<PlayerCarsController> playerCarsController;
        // Templates, not live controllers, held by value in the list; the Ref members around it
        // point to existing components.
        std::vector<PlayerControllerTemplate> playerControllers;
        std::shared_ptr<const RemoteConfigString> controlType;
        engine::Ref<TrafficController> trafficController;
    };
    static void Apply(GameController& gameController, const Fields& fields);
};

template <>
struct engine::Authoring<LevelsManager, authoring::ContentSource> {
    // The vector is passed by const reference and copied into the manager, so the caller's list
    // may be discarded afterwards.
    static void Apply(LevelsManager& levelsManager, const std::vector<LevelTemplate>& levelPrefabs);
};

template <>
struct engine::Authoring<PlayerCarsController, authoring::ContentSource> {
    static void Apply(PlayerCarsController& playerCarsController, const std::vector<PlayerCarTemplate>& carPrefabs);
};

template <>
struct engine::Authoring<GUIManager, authoring::ContentSource> {
    static void Apply(GUIManager& guiManager, const std::vector<engine::Ref<GUIScreen>>& screens);
};

template <>
struct engine::Authoring<GUIScreen, authoring::ContentSource> {
    // The type is an enumeration passed by value, which is why ScreenTypes.h is included and not
    // forward declared.
    static void Apply(GUIScreen& screen, ScreenTypes screenType);
};

template <>
struct engine::Authoring<MainScreen, authoring::ContentSource> {
    // A reference parameter makes the label mandatory, whereas a Ref in a Fields struct can be
    // left unset.
    static void Apply(MainScreen& mainScreen, engine::Text& levelLabel);
};

template <>
struct engine::Authoring<GUIProgressBar, authoring::ContentSource> {
    // Named members guard against swapping three handles of the same type, which a plain parameter
    // list would let through.
    struct Fields {
        engine::Ref<engine::Transform> minPositionTransform;
        engine::Ref<engine::Transform> maxPositionTransform;
        engine::Ref<engine::Transform> movingTransform;
    };
    static void Apply(GUIProgressBar& progressBar, const Fields& fields);
};

template <>
struct engine::Authoring<PlayerCarLevelStartBehaviour, authoring::ContentSource> {
    static void Apply(PlayerCarLevelStartBehaviour& behaviour, const authoring::CarLevelStateObjects& objects);
};

template <>
struct engine::Authoring<PlayerCarLevelFinishBehaviour, authoring::ContentSource> {
    static void Apply(PlayerCarLevelFinishBehaviour& behaviour, const authoring::CarLevelStateObjects& objects);
};
