#include "authoring/assets/PlayerCarAsset.h"

#include <array>
#include <vector>

#include "authoring/ContentChecks.h"
#include "authoring/ContentFiles.h"
#include "authoring/PhysicsLayers.h"
#include "authoring/fields/FlowFields.h"
#include "authoring/fields/PlayerFields.h"
#include "authoring/objects/ObjectBuilder.h"
#include "authoring/objects/ObjectDescription.h"
#include "engine/media/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/flow/PlayerCarLevelFinishBehaviour.h"
#include "game/flow/PlayerCarLevelStartBehaviour.h"
#include "game/player/PlayerCar.h"
#include "game/player/PlayerCarMovementSettings.h"

namespace authoring {

namespace {

using engine::ContentNode;

// What the car's level-state behaviours set on its animator.
constexpr std::array<std::string_view, 2> kLevelStateTriggers{"Start", "Finish"};

struct PlayerCarAsset {
    std::string id;
    std::shared_ptr<const PlayerCarMovementSettings> movementSettings;
    engine::Vector3 colliderCenter = engine::Vectors::Zero;
    engine::Vector3 colliderSize = engine::Vectors::One;
    std::vector<ObjectDescription> objects;
    std::string animatorObject;
    std::shared_ptr<const engine::AnimatorController> animatorController;
    std::string outCarObject;
    std::string inCarObject;
    std::string resultCamera;
    std::string minPosition;
    std::string maxPosition;
};

bool HasCamera(const ObjectDescription& object) { return object.camera.has_value(); }

void ReadAnimator(const ContentNode& node, PlayerCarAsset& asset, ContentFiles& files) {
    node.ExpectOnly({"object", "controller"});
    const std::optional<std::string> object = ReadObjectPath(node, "object", asset.objects);
    const ContentNode controllerName = node.Child("controller");
    asset.animatorController = files.Animator(controllerName);
    if (!object || !asset.animatorController) return;
    asset.animatorObject = *object;
    files.CheckAnimator(controllerName, *asset.animatorController, *FindDescribed(asset.objects, *object),
                        {kLevelStateTriggers, {}, {}, "the car's level-state behaviours"});
}

void ReadCollider(const ContentNode& node, PlayerCarAsset& asset) {
    node.ExpectOnly({"center", "size"});
    asset.colliderCenter = node.Optional<engine::Vector3>("center", engine::Vectors::Zero);
    asset.colliderSize = RequiredSize(node, "size");
}

engine::GameObject& BuildPlayerCar(engine::Scene& scene, const PlayerCarAsset& asset) {
    engine::GameObject& root = scene.CreateObject(asset.id);
    auto& playerCar = root.AddComponent<PlayerCar>();
    auto& startBehaviour = root.AddComponent<PlayerCarLevelStartBehaviour>();
    auto& finishBehaviour = root.AddComponent<PlayerCarLevelFinishBehaviour>();
    auto& collider = root.AddComponent<engine::BoxCollider>(asset.colliderSize);
    collider.SetCenter(asset.colliderCenter);
    collider.SetTrigger(true);
    collider.SetLayer(LayerIndex(PhysicsLayer::PlayerCar));
    BuildObjects(scene, asset.objects, root);

    auto& animator = root.FindChild(asset.animatorObject)->AddComponent<engine::Animator>(asset.animatorController);
    const CarLevelStateObjects objects{root.FindChild(asset.outCarObject), root.FindChild(asset.inCarObject),
                                       root.FindChild(asset.resultCamera), &animator};
    engine::Authoring<PlayerCarLevelStartBehaviour, ContentSource>::Apply(startBehaviour, objects);
    engine::Authoring<PlayerCarLevelFinishBehaviour, ContentSource>::Apply(finishBehaviour, objects);
    engine::Authoring<PlayerCar, ContentSource>::Apply(
        playerCar, {asset.id, asset.movementSettings, &root.FindChild(asset.minPosition)->GetTransform(),
                    &root.FindChild(asset.maxPosition)->GetTransform()});
    return root;
}

}  // namespace

std::shared_ptr<const engine::Template> ReadPlayerCar(const ContentNode& node, const std::string& id,
                                                      ContentFiles& files) {
    node.ExpectOnly({"movement", "collider", "objects", "animator", "outCarObject", "inCarObject", "resultCamera",
                     "minPosition", "maxPosition"});
    auto asset = std::make_shared<PlayerCarAsset>();
    asset->id = id;
    auto movement = std::make_shared<PlayerCarMovementSettings>();
    engine::Authoring<PlayerCarMovementSettings, ContentSource>::Read(*movement, node.Child("movement"));
    asset->movementSettings = movement;
    ReadCollider(node.Child("collider"), *asset);
    asset->objects = ReadObjects(node.Child("objects"));
    ReadAnimator(node.Child("animator"), *asset, files);
    const auto path = [&](std::string_view key, bool (*fits)(const ObjectDescription&), std::string_view what) {
        return ReadObjectPath(node, key, asset->objects, fits, what).value_or("");
    };
    asset->outCarObject = path("outCarObject", nullptr, {});
    asset->inCarObject = path("inCarObject", nullptr, {});
    asset->resultCamera = path("resultCamera", HasCamera, "an object with a camera");
    asset->minPosition = path("minPosition", nullptr, {});
    asset->maxPosition = path("maxPosition", nullptr, {});
    return std::make_shared<const engine::Template>(
        id, [asset](engine::Scene& scene) -> engine::GameObject& { return BuildPlayerCar(scene, *asset); });
}

}  // namespace authoring
