#include "authoring/assets/TrafficCarAsset.h"

#include <algorithm>
#include <vector>

#include "authoring/ContentChecks.h"
#include "authoring/PhysicsLayers.h"
#include "authoring/fields/TrafficFields.h"
#include "authoring/objects/ObjectBuilder.h"
#include "authoring/objects/ObjectDescription.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/traffic/CollisionDetector.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/TrafficCarCollider.h"
#include "game/traffic/TrafficCarPositionSwimmer.h"

namespace authoring {

namespace {

using engine::ContentNode;

struct Box {
    engine::Vector3 center = engine::Vectors::Zero;
    engine::Vector3 size = engine::Vectors::One;
};

struct Volume {
    TrafficCarColliderType kind = TrafficCarColliderType::Forward;
    Box box;
};

struct TrafficCarAsset {
    std::string name;
    float mass = 1.0f;
    std::vector<ObjectDescription> objects;
    std::string carTransform;
    std::string minPosition;
    std::string maxPosition;
    Box body;
    std::vector<Volume> volumes;
    Box detector;
};

Box ReadBox(const ContentNode& node) {
    node.ExpectOnly({"center", "size"});
    return {node.Optional<engine::Vector3>("center", engine::Vectors::Zero), RequiredSize(node, "size")};
}

std::string_view KindName(TrafficCarColliderType kind) {
    for (const auto& entry : kTrafficCarColliderTypeNames) {
        if (entry.value == kind) return entry.name;
    }
    return {};
}

std::vector<Volume> ReadVolumes(const ContentNode& node) {
    std::vector<Volume> volumes;
    for (const ContentNode& element : node.Elements()) {
        element.ExpectOnly({"kind", "center", "size"});
        Volume volume;
        volume.kind = element.RequiredEnum("kind", kTrafficCarColliderTypeNames);
        volume.box = {element.Optional<engine::Vector3>("center", engine::Vectors::Zero),
                      RequiredSize(element, "size")};
        volumes.push_back(volume);
    }
    const bool hasBody = std::any_of(volumes.begin(), volumes.end(), [](const Volume& volume) {
        return volume.kind == TrafficCarColliderType::Collision;
    });
    if (node.Exists() && !hasBody) {
        node.AddProblem(
            "has no Collision volume; without one the player drives through the car, so give it its body's");
    }
    return volumes;
}

/// The generator lays cars out by their slot markers: the rear one must lie behind the front one.
void CheckSlot(const ContentNode& node, const TrafficCarAsset& asset) {
    if (asset.minPosition.empty() || asset.maxPosition.empty()) return;
    const float rear = DescribedPosition(asset.objects, asset.minPosition).z;
    const float front = DescribedPosition(asset.objects, asset.maxPosition).z;
    if (!(rear < front)) {
        node.Child("minPosition")
            .AddProblem("lies at z " + FormatNumber(rear) + ", not behind maxPosition at z " + FormatNumber(front) +
                        "; the slot runs from the rear to the front");
    }
}

engine::BoxCollider& AddBox(engine::GameObject& object, const Box& box, PhysicsLayer layer, bool trigger) {
    auto& collider = object.AddComponent<engine::BoxCollider>(box.size);
    collider.SetCenter(box.center);
    collider.SetTrigger(trigger);
    collider.SetLayer(LayerIndex(layer));
    return collider;
}

engine::GameObject& BuildVolumes(engine::Scene& scene, const TrafficCarAsset& asset, engine::GameObject& root) {
    engine::GameObject& colliders = scene.CreateObject("Colliders", &root.GetTransform());
    for (const Volume& volume : asset.volumes) {
        engine::GameObject& object = scene.CreateObject(std::string(KindName(volume.kind)), &colliders.GetTransform());
        // Each volume sits at its own position, so that mirroring it for oncoming cars moves it.
        object.GetTransform().SetLocalPosition(volume.box.center);
        AddBox(object, {engine::Vectors::Zero, volume.box.size}, PhysicsLayer::TrafficVolume, true);
        engine::Authoring<TrafficCarCollider, ContentSource>::Apply(object.AddComponent<TrafficCarCollider>(),
                                                                    volume.kind);
    }
    return colliders;
}

engine::GameObject& BuildTrafficCar(engine::Scene& scene, const TrafficCarAsset& asset) {
    engine::GameObject& root = scene.CreateObject(asset.name);
    auto& trafficCar = root.AddComponent<TrafficCar>();
    auto& swimmer = root.AddComponent<TrafficCarPositionSwimmer>();
    auto& rigidbody = root.AddComponent<engine::Rigidbody>();
    rigidbody.SetMass(asset.mass);
    rigidbody.SetKinematic(true);
    BuildObjects(scene, asset.objects, root);

    engine::GameObject& body = *root.FindChild(asset.carTransform);
    AddBox(body, asset.body, PhysicsLayer::TrafficBody, false);
    engine::GameObject& colliders = BuildVolumes(scene, asset, root);
    engine::GameObject& detectorObject = scene.CreateObject("CollisionDetector", &root.GetTransform());
    AddBox(detectorObject, asset.detector, PhysicsLayer::TrafficDetector, true);
    auto& detector = detectorObject.AddComponent<CollisionDetector>();

    engine::Transform& rear = root.FindChild(asset.minPosition)->GetTransform();
    engine::Transform& front = root.FindChild(asset.maxPosition)->GetTransform();
    engine::Authoring<TrafficCar, ContentSource>::Apply(
        trafficCar, {&body.GetTransform(), &rear, &front, &rigidbody, &colliders, &detector});
    engine::Authoring<TrafficCarPositionSwimmer, ContentSource>::Apply(swimmer, {&trafficCar, &rear, &front});
    return root;
}

}  // namespace

std::shared_ptr<const engine::Template> ReadTrafficCar(const ContentNode& node, const std::string& name) {
    node.ExpectOnly({"mass", "objects", "carTransform", "minPosition", "maxPosition", "body", "volumes", "detector"});
    auto asset = std::make_shared<TrafficCarAsset>();
    asset->name = name;
    asset->mass = RequiredPositive(node, "mass");
    asset->objects = ReadObjects(node.Child("objects"));
    asset->carTransform = ReadObjectPath(node, "carTransform", asset->objects).value_or("");
    asset->minPosition = ReadObjectPath(node, "minPosition", asset->objects).value_or("");
    asset->maxPosition = ReadObjectPath(node, "maxPosition", asset->objects).value_or("");
    CheckSlot(node, *asset);
    asset->body = ReadBox(node.Child("body"));
    asset->volumes = ReadVolumes(node.Child("volumes"));
    asset->detector = ReadBox(node.Child("detector"));
    return std::make_shared<const engine::Template>(
        name, [asset](engine::Scene& scene) -> engine::GameObject& { return BuildTrafficCar(scene, *asset); });
}

}  // namespace authoring
