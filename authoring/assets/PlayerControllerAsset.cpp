#include "authoring/assets/PlayerControllerAsset.h"

#include <algorithm>
#include <vector>

#include "authoring/fields/PlayerFields.h"
#include "authoring/objects/ObjectBuilder.h"
#include "authoring/objects/ObjectDescription.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/flow/PlayerLevelStatesController.h"
#include "game/player/PlayerClearTrafficController.h"
#include "game/player/PlayerComboController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovementController.h"

namespace authoring {

namespace {

using engine::ContentNode;

// The player components a controller can carry; the first kind is a movement controller.
enum class PlayerComponentKind { MovementController, ClearTrafficController, ComboController, LevelStatesController };

constexpr engine::EnumName<PlayerComponentKind> kPlayerComponentNames[] = {
    {"PlayerMovementController", PlayerComponentKind::MovementController},
    {"PlayerClearTrafficController", PlayerComponentKind::ClearTrafficController},
    {"PlayerComboController", PlayerComponentKind::ComboController},
    {"PlayerLevelStatesController", PlayerComponentKind::LevelStatesController},
};

bool IsMovementController(PlayerComponentKind kind) { return kind == PlayerComponentKind::MovementController; }

struct ControllerDescription {
    std::string name;
    std::string controlType;
    std::vector<PlayerComponentKind> components;
    std::vector<ObjectDescription> objects;
    std::string rootTransform;
};

void AddPlayerComponent(engine::GameObject& object, PlayerComponentKind kind) {
    switch (kind) {
        case PlayerComponentKind::MovementController:
            object.AddComponent<PlayerMovementController>();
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
    }
}

std::vector<PlayerComponentKind> ReadComponents(const ContentNode& node) {
    std::vector<PlayerComponentKind> components;
    for (const ContentNode& element : node.Elements()) {
        const std::optional<PlayerComponentKind> kind = element.ReadEnum(kPlayerComponentNames);
        if (!kind) continue;
        if (std::find(components.begin(), components.end(), *kind) != components.end()) {
            element.AddProblem("is listed twice; a controller carries each player component once");
            continue;
        }
        components.push_back(*kind);
    }
    if (node.Exists() && std::count_if(components.begin(), components.end(), IsMovementController) != 1) {
        node.AddProblem("needs exactly one movement controller (PlayerMovementController)");
    }
    return components;
}

/// The level moves the first camera found on an active object of the controller (the car's
/// cameras come later in that search, or are off).
bool HasActiveCamera(const std::vector<ObjectDescription>& objects) {
    return std::any_of(objects.begin(), objects.end(), [](const ObjectDescription& object) {
        return object.active && (object.camera || HasActiveCamera(object.children));
    });
}

engine::GameObject& BuildController(engine::Scene& scene, const ControllerDescription& description) {
    engine::GameObject& root = scene.CreateObject(description.name);
    auto& playerController = root.AddComponent<PlayerController>();
    for (PlayerComponentKind kind : description.components) AddPlayerComponent(root, kind);
    BuildObjects(scene, description.objects, root);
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
    description->objects = ReadObjects(node.Child("objects"));
    description->rootTransform = ReadObjectPath(node, "rootTransform", description->objects).value_or("");
    if (node.HasKey("objects") && !HasActiveCamera(description->objects)) {
        node.Child("objects").AddProblem(
            "holds no active camera; the level's start and finish move the controller's camera, so add one");
    }
    auto prefab = std::make_shared<const engine::Template>(
        name,
        [description](engine::Scene& scene) -> engine::GameObject& { return BuildController(scene, *description); });
    return {std::move(prefab), description->controlType};
}

}  // namespace authoring
