/*
 * Reads a traffic car and returns a template that builds copies of it. Reading resolves the car's
 * named objects, checks its slot and merges simple boxes into shared meshes, all once per car.
 * Building then creates the root with its components, the visible objects and the collision boxes.
 * Last, it hands the finished parts to the components that need them.
 */
#include "authoring/assets/TrafficCarAsset.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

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

// The three paths are resolved against objects when read and looked up again below the root for
// each copy. BuildTrafficCar dereferences what it finds, so they must name existing objects by the
// time a copy is built.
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

// Goes from value to name through the same table that parses the names. A kind not in the table
// gives an empty name.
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
    // One Collision volume is enough; the other kinds may be missing without a report.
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
    // Without both markers there are no two positions to compare.
    if (asset.minPosition.empty() || asset.maxPosition.empty()) return;
    const float rear = DescribedPosition(asset.objects, asset.minPosition).z;
    const float front = DescribedPosition(asset.objects, asset.maxPosition).z;
    // Equal positions fail too, as the slot would have no length: rear -2 with front 2 passes, 0
    // with 0 does not.
    if (!(rear < front)) {
        node.Child("minPosition")
            .AddProblem("lies at z " + FormatNumber(rear) + ", not behind maxPosition at z " + FormatNumber(front) +
                        "; the slot runs from the rear to the front");
    }
}

/// Only a box, with nothing below it: it can be drawn as a part of its parent's mesh.
bool IsPlainBox(const ObjectDescription& object) {
    // An inactive box is excluded because its triangles would show once they were part of the
    // parent's mesh. Anything with children or another part needs its own object, so a new kind of
    // part in ObjectDescription needs a test here as well.
    return object.box && object.active && object.children.empty() && !object.camera && !object.particles &&
           !object.sound && !object.rect && !object.image && !object.text && !object.button && !object.muteButton;
}

// Applies scale, then rotation, then translation. With scale 2, no rotation and position (0, 1,
// 0), the point (1, 0, 0) goes to (2, 0, 0) and ends at (2, 1, 0).
glm::mat4 Placement(const ObjectDescription& object) {
    return glm::scale(glm::translate(glm::mat4(1.0f), object.position) * glm::mat4_cast(object.rotation), object.scale);
}

/// A level holds many copies of each car, and an object per box costs a copy far more than the
/// box's triangles do: the plain boxes below an object become submeshes of one mesh on it,
/// shared by every copy. Objects the car's fields name stay objects.
void FoldPlainBoxes(ObjectDescription& object, const std::vector<const ObjectDescription*>& named) {
    engine::Mesh mesh;
    std::vector<engine::Material> materials;
    const auto add = [&](const BoxLook& look, const glm::mat4& placement) {
        // The material count is taken before the insert below, so it is the index where this box's
        // materials will start. For three boxes with one material each it is 0, 1 and 2.
        mesh.Append(*look.mesh, placement, static_cast<std::uint32_t>(materials.size()));
        materials.insert(materials.end(), look.materials->begin(), look.materials->end());
    };
    // The object's own box needs no placement, as the merged mesh sits on that same object.
    if (object.box) add(*object.box, glm::mat4(1.0f));
    std::vector<ObjectDescription> kept;
    bool folded = false;
    for (ObjectDescription& child : object.children) {
        // Named objects are recognised by address, so a child must be tested before it is moved
        // into kept.
        if (IsPlainBox(child) && std::find(named.begin(), named.end(), &child) == named.end()) {
            add(*child.box, Placement(child));
            folded = true;
        } else {
            // A child that stays gets its own boxes folded, but is not tested again. It remains an
            // object even if that leaves it without children.
            FoldPlainBoxes(child, named);
            kept.push_back(std::move(child));
        }
    }
    object.children = std::move(kept);
    // With nothing folded the object keeps its original look, and the copy gathered above is
    // dropped.
    if (!folded) return;
    object.box = BoxLook{std::make_shared<const engine::Mesh>(std::move(mesh)),
                         std::make_shared<const std::vector<engine::Material>>(std::move(materials))};
}

void FoldPlainBoxes(TrafficCarAsset& asset) {
    std::vector<const ObjectDescription*> named;
    for (const std::string* path : {&asset.carTransform, &asset.minPosition, &asset.maxPosition}) {
        if (path->empty()) continue;
        if (const ObjectDescription* object = FindDescribed(asset.objects, *path)) named.push_back(object);
    }
    // The top-level objects are only folded into, never folded away, since they have no described
    // parent to take their mesh.
    for (ObjectDescription& object : asset.objects) FoldPlainBoxes(object, named);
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
        // The object already stands at the volume's center, so the box is centered on zero.
        // Passing the center again would count it twice: 3 would become 6.
        AddBox(object, {engine::Vectors::Zero, volume.box.size}, PhysicsLayer::TrafficVolume, true);
        engine::Authoring<TrafficCarCollider, ContentSource>::Apply(object.AddComponent<TrafficCarCollider>(),
                                                                    volume.kind);
    }
    return colliders;
}

engine::GameObject& BuildTrafficCar(engine::Scene& scene, const TrafficCarAsset& asset) {
    engine::GameObject& root = scene.CreateObject(asset.name);
    // The components are added before the parts they refer to exist, and receive them at the end
    // through Apply.
    auto& trafficCar = root.AddComponent<TrafficCar>();
    auto& swimmer = root.AddComponent<TrafficCarPositionSwimmer>();
    auto& rigidbody = root.AddComponent<engine::Rigidbody>();
    rigidbody.SetMass(asset.mass);
    rigidbody.SetKinematic(true);
    BuildObjects(scene, asset.objects, root);

    // Needs the objects built just above. The lookup still works after folding, because named
    // objects are kept and a parent that has children is not a plain box.
    engine::GameObject& body = *root.FindChild(asset.carTransform);
    // The body is the one solid box; the volumes and the detector are triggers.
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
    // Must follow the three path reads, which tell it what to keep. Done here and not in the
    // build, so that copies share the merged meshes.
    FoldPlainBoxes(*asset);
    asset->body = ReadBox(node.Child("body"));
    asset->volumes = ReadVolumes(node.Child("volumes"));
    asset->detector = ReadBox(node.Child("detector"));
    return std::make_shared<const engine::Template>(
        name, [asset](engine::Scene& scene) -> engine::GameObject& { return BuildTrafficCar(scene, *asset); });
}

}  // namespace authoring
