/*
 * Reads a player controller's node into a ControllerDescription and returns a template that builds
 * it, together with its control type. The control type decides which movement controller the
 * component list must hold, and RequireMovementController reports a list that disagrees. The
 * object tree is read before the root transform's path, which is looked up in it, and is refused
 * if it contains a camera. On building, BuildController adds the components in the order of the
 * file, creates the objects and then connects PlayerController to its root transform.
 */
#include "authoring/assets/PlayerControllerAsset.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "authoring/fields/PlayerFields.h"
#include "authoring/objects/ObjectBuilder.h"
#include "authoring/objects/ObjectDescription.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/flow/GameController.h"
#include "game/flow/PlayerLevelStatesController.h"
#include "game/player/PlayerClearTrafficController.h"
#include "game/player/PlayerComboController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/PlayerMovementControllerSwipe.h"
#include "game/player/PlayerMovementControllerTutorial.h"
#include "game/presentation/PlayerCarFOVController.h"
#include "game/presentation/PlayerCarSoundController.h"

namespace authoring {

namespace {

using engine::ContentNode;

// The player components a controller can carry; the first three kinds are movement controllers.
enum class PlayerComponentKind {
    MovementController,
    TutorialMovementController,
    SwipeMovementController,
    ClearTrafficController,
    ComboController,
    LevelStatesController,
    FOVController,
    SoundController,
};

// Used in both directions: ReadEnum turns a name from the file into a kind, and ComponentName
// turns a kind back into a name for messages. A new kind needs a row here and a case in
// AddPlayerComponent, and if it moves the player, a place in IsMovementController.
constexpr engine::EnumName<PlayerComponentKind> kPlayerComponentNames[] = {
    {"PlayerMovementController", PlayerComponentKind::MovementController},
    {"PlayerMovementControllerTutorial", PlayerComponentKind::TutorialMovementController},
    {"PlayerMovementControllerSwipe", PlayerComponentKind::SwipeMovementController},
    {"PlayerClearTrafficController", PlayerComponentKind::ClearTrafficController},
    {"PlayerComboController", PlayerComponentKind::ComboController},
    {"PlayerLevelStatesController", PlayerComponentKind::LevelStatesController},
    {"PlayerCarFOVController", PlayerComponentKind::FOVController},
    {"PlayerCarSoundController", PlayerComponentKind::SoundController},
};

bool IsMovementController(PlayerComponentKind kind) {
    return kind == PlayerComponentKind::MovementController || kind == PlayerComponentKind::TutorialMovementController ||
           kind == PlayerComponentKind::SwipeMovementController;
}

// Searches the table from the start and gives an empty view for a kind that has no row.
std::string_view ComponentName(PlayerComponentKind kind) {
    for (const auto& entry : kPlayerComponentNames) {
        if (entry.value == kind) return entry.name;
    }
    return {};
}

/// The game builds the tutorial and tap controllers by their control type and every other type
/// is a swipe type, so each moves with its own model.
PlayerComponentKind MovementControllerFor(const std::string& controlType) {
    // Anything but the two named types falls through to swipe, so a misspelt type is treated as a
    // swipe type and not reported here.
    if (controlType == GameController::kTutorialControlType) return PlayerComponentKind::TutorialMovementController;
    if (controlType == GameController::kTapControlType) return PlayerComponentKind::MovementController;
    return PlayerComponentKind::SwipeMovementController;
}

// What the template keeps between builds. The components have no duplicates, and rootTransform is
// a path into objects that is resolved anew for each controller built.
struct ControllerDescription {
    std::string name;
    std::string controlType;
    std::vector<PlayerComponentKind> components;
    std::vector<ObjectDescription> objects;
    std::string rootTransform;
};

// A kind without a case would add nothing and give no message. The switch has no default, which
// lets compilers that check enum switches point out a kind left out.
void AddPlayerComponent(engine::GameObject& object, PlayerComponentKind kind) {
    switch (kind) {
        case PlayerComponentKind::MovementController:
            object.AddComponent<PlayerMovementController>();
            return;
        case PlayerComponentKind::TutorialMovementController:
            object.AddComponent<PlayerMovementControllerTutorial>();
            return;
        case PlayerComponentKind::SwipeMovementController:
            object.AddComponent<PlayerMovementControllerSwipe>();
            return;
        case PlayerComponentKind::ClearTrafficController:
            object.AddComponent<PlayerClearTrafficController>();
            return;
        case PlayerComponentKind::ComboController:
            object.AddComponent<PlayerComboController>();
            return;
        case PlayerComponentKind::LevelStatesController:
            object.AddComponent<PlayerLevelStatesController>();
            return;
        case PlayerComponentKind::FOVController:
            object.AddComponent<PlayerCarFOVController>();
            return;
        case PlayerComponentKind::SoundController:
            object.AddComponent<PlayerCarSoundController>();
            return;
    }
}

std::vector<PlayerComponentKind> ReadComponents(const ContentNode& node) {
    std::vector<PlayerComponentKind> components;
    for (const ContentNode& element : node.Elements()) {
        const std::optional<PlayerComponentKind> kind = element.ReadEnum(kPlayerComponentNames);
        // An entry that yields no kind is skipped, so the rest of the list is still read and
        // checked.
        if (!kind) continue;
        // The first mention wins. Combo, sound, combo gives combo and sound, with the problem
        // recorded at the third entry.
        if (std::find(components.begin(), components.end(), *kind) != components.end()) {
            element.AddProblem("is listed twice; a controller carries each player component once");
            continue;
        }
        components.push_back(*kind);
    }
    return components;
}

void RequireMovementController(const ContentNode& node, const std::vector<PlayerComponentKind>& components,
                               const std::string& controlType) {
    // Without a component list there is nothing to compare, and no problem is added here.
    if (!node.Exists()) return;
    const PlayerComponentKind wanted = MovementControllerFor(controlType);
    // May be the end of the list when there is no movement controller. It is dereferenced only in
    // the branch where the count is exactly one, so there it points at that one.
    const auto movement = std::find_if(components.begin(), components.end(), IsMovementController);
    // Repeats of one name were already dropped by ReadComponents, so a count above one means
    // different movement controllers. With control type "tap", a list holding just
    // PlayerMovementControllerSwipe passes this test and fails the next, which asks for
    // PlayerMovementController.
    if (std::count_if(components.begin(), components.end(), IsMovementController) != 1) {
        node.AddProblem("needs exactly one movement controller; control type \"" + controlType + "\" moves with " +
                        std::string(ComponentName(wanted)));
    } else if (*movement != wanted) {
        node.AddProblem("control type \"" + controlType + "\" moves with " + std::string(ComponentName(wanted)) +
                        ", not " + std::string(ComponentName(*movement)) +
                        " (\"tutorial\" and \"tap\" have their own, every other type swipes)");
    }
}

// Searches the whole tree and ignores whether objects are switched on, so an inactive camera deep
// below the root counts as well.
bool HasCamera(const std::vector<ObjectDescription>& objects) {
    return std::any_of(objects.begin(), objects.end(),
                       [](const ObjectDescription& object) { return object.camera || HasCamera(object.children); });
}

engine::GameObject& BuildController(engine::Scene& scene, const ControllerDescription& description) {
    engine::GameObject& root = scene.CreateObject(description.name);
    auto& playerController = root.AddComponent<PlayerController>();
    // Components are added in the order the file lists them, after PlayerController and before the
    // child objects exist.
    for (PlayerComponentKind kind : description.components) AddPlayerComponent(root, kind);
    BuildObjects(scene, description.objects, root);
    // Comes after BuildObjects because the root transform is one of the objects it creates. The
    // path must name an object, since the found child is used without a test.
    engine::Authoring<PlayerController, ContentSource>::Apply(
        playerController, root.FindChild(description.rootTransform)->GetTransform(), description.controlType);
    return root;
}

}  // namespace

PlayerControllerAsset ReadPlayerController(const ContentNode& node, const std::string& name) {
    node.ExpectOnly({"controlType", "components", "objects", "rootTransform"});
    auto description = std::make_shared<ControllerDescription>();
    description->name = name;
    description->controlType = node.Required<std::string>("controlType");
    description->components = ReadComponents(node.Child("components"));
    // Needs both the control type and the component list, so it follows their reads.
    RequireMovementController(node.Child("components"), description->components, description->controlType);
    description->objects = ReadObjects(node.Child("objects"));
    // Looked up in the objects just read, so the two lines cannot change places.
    description->rootTransform = ReadObjectPath(node, "rootTransform", description->objects).value_or("");
    // The level's start and finish move the first camera below the controller, and the field of
    // view widens the car's: with the camera in the car both are the same one.
    if (HasCamera(description->objects)) {
        node.Child("objects").AddProblem(
            "holds a camera; the driving camera belongs in the car, where the level moves it and the field of "
            "view follows the gears");
    }
    // The function keeps the description alive for as long as the template exists, and nothing is
    // created until the template runs it.
    auto prefab = std::make_shared<const engine::Template>(
        name,
        [description](engine::Scene& scene) -> engine::GameObject& { return BuildController(scene, *description); });
    // The function captured a copy of the shared pointer, so the description can still be read
    // here for the control type.
    return {std::move(prefab), description->controlType};
}

}  // namespace authoring
