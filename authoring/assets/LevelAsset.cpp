#include "authoring/assets/LevelAsset.h"

#include <stdexcept>
#include <vector>

#include "authoring/ContentChecks.h"
#include "authoring/ContentFiles.h"
#include "authoring/PhysicsLayers.h"
#include "authoring/assets/PropAssets.h"
#include "authoring/fields/FlowFields.h"
#include "bezier/RoadMesh.h"
#include "bezier/RoadPath.h"
#include "engine/media/Material.h"
#include "engine/media/Mesh.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/flow/FinishLevelSceneSettings.h"
#include "game/flow/Level.h"
#include "game/flow/StartLevelSceneSettings.h"

namespace authoring {

namespace {

using engine::ContentNode;
using LevelFields = engine::Authoring<Level, ContentSource>::Fields;

// Room around the road where knocked-away cars still land on something.
constexpr float kGroundMargin = 60.0f;
constexpr float kGroundThickness = 2.0f;

struct LevelAsset {
    LevelFields fields;
    std::shared_ptr<const engine::Mesh> roadMesh;
    std::vector<engine::Material> roadMaterials;
    std::shared_ptr<const engine::Template> finishTemplate;
    engine::Vector3 groundCenter = engine::Vectors::Zero;
    engine::Vector3 groundSize = engine::Vectors::One;
};

bezier::RoadPathDescription ReadAnchors(const ContentNode& node) {
    bezier::RoadPathDescription description;
    for (const ContentNode& element : node.Elements()) {
        element.ExpectOnly({"position", "handleIn", "handleOut"});
        bezier::RoadAnchor anchor;
        anchor.position = element.Required<engine::Vector3>("position");
        if (element.HasKey("handleIn")) anchor.handleIn = element.Child("handleIn").Read<engine::Vector3>();
        if (element.HasKey("handleOut")) anchor.handleOut = element.Child("handleOut").Read<engine::Vector3>();
        description.anchors.push_back(anchor);
    }
    return description;
}

/// The road mesh's triangles as the renderer's mesh, one material slot per road material.
std::shared_ptr<const engine::Mesh> ToMesh(const bezier::RoadMeshData& data) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->positions = data.positions;
    mesh->normals = data.normals;
    mesh->uvs = data.uvs;
    mesh->indices = data.indices;
    for (const bezier::RoadMeshSubset& subset : data.subsets) {
        mesh->submeshes.push_back({subset.firstIndex, subset.indexCount, static_cast<std::uint32_t>(subset.material)});
    }
    return mesh;
}

/// A slab under the whole road, its top at the road's lowest point.
void PlaceGround(const bezier::RoadMeshData& data, LevelAsset& asset) {
    engine::Vector3 low = data.positions.front();
    engine::Vector3 high = low;
    for (const engine::Vector3& position : data.positions) {
        low = glm::min(low, position);
        high = glm::max(high, position);
    }
    asset.groundSize = {high.x - low.x + 2.0f * kGroundMargin, kGroundThickness, high.z - low.z + 2.0f * kGroundMargin};
    asset.groundCenter = {(low.x + high.x) * 0.5f, low.y - kGroundThickness * 0.5f, (low.z + high.z) * 0.5f};
}

void ReadRoad(const ContentNode& node, LevelAsset& asset, LevelLayout& layout) {
    node.ExpectOnly({"width", "centreLineWidth", "shoulderWidth", "sampleSpacing", "asphaltColor", "centreLineColor",
                     "shoulderColor", "anchors"});
    bezier::RoadMeshSettings settings;
    settings.roadWidth = RequiredPositive(node, "width");
    settings.centreLineWidth = OptionalNonNegative(node, "centreLineWidth", settings.centreLineWidth);
    settings.shoulderWidth = OptionalNonNegative(node, "shoulderWidth", settings.shoulderWidth);
    settings.sampleSpacing = OptionalPositive(node, "sampleSpacing", settings.sampleSpacing);
    // In the order of bezier::RoadMaterial, which the submeshes use as their slot.
    asset.roadMaterials = {
        {"asphalt", node.Optional<engine::Color>("asphaltColor", {0.23f, 0.24f, 0.26f, 1.0f})},
        {"centre line", node.Optional<engine::Color>("centreLineColor", {0.95f, 0.95f, 0.95f, 1.0f})},
        {"shoulder", node.Optional<engine::Color>("shoulderColor", {0.45f, 0.55f, 0.3f, 1.0f})},
    };

    layout.road = settings;
    layout.asphaltColor = asset.roadMaterials[0].color;
    layout.centreLineColor = asset.roadMaterials[1].color;
    layout.shoulderColor = asset.roadMaterials[2].color;

    const ContentNode anchors = node.Child("anchors");
    if (!anchors.Exists()) return;
    try {
        asset.fields.roadPath = std::make_shared<const bezier::RoadPath>(ReadAnchors(anchors));
    } catch (const std::invalid_argument& error) {
        anchors.AddProblem(error.what());
        return;
    }
    try {
        asset.fields.roadMesh = std::make_shared<const bezier::RoadMesh>(*asset.fields.roadPath, settings);
    } catch (const std::invalid_argument& error) {
        node.AddProblem(error.what());
        return;
    }
    asset.roadMesh = ToMesh(asset.fields.roadMesh->Data());
    PlaceGround(asset.fields.roadMesh->Data(), asset);
}

template <class Settings>
std::shared_ptr<const Settings> ReadSettings(const ContentNode& node) {
    auto settings = std::make_shared<Settings>();
    engine::Authoring<Settings, ContentSource>::Read(*settings, node);
    return settings;
}

/// The drive must end beyond its start, and the car must come to a stop on the road.
void CheckDistances(const ContentNode& node, const LevelAsset& asset) {
    const LevelFields& fields = asset.fields;
    if (!(fields.targetDistance > fields.startDistance)) {
        node.Child("targetDistance")
            .AddProblem(FormatNumber(fields.targetDistance) + " does not lie beyond startDistance " +
                        FormatNumber(fields.startDistance) + "; the drive needs a length");
        return;
    }
    if (!fields.roadPath || !fields.finishLevelSceneSettings) return;
    const float stop = fields.targetDistance + fields.finishLevelSceneSettings->FinishDistance();
    if (stop > fields.roadPath->Length()) {
        node.Child("targetDistance")
            .AddProblem("the car stops at " + FormatNumber(stop) +
                        " (targetDistance plus finishDistance), beyond "
                        "the end of the road at " +
                        FormatNumber(fields.roadPath->Length()) + "; lengthen the road or shorten the drive");
    }
}

engine::GameObject& BuildLevel(engine::Scene& scene, const LevelAsset& asset) {
    engine::GameObject& root = scene.CreateObject(asset.fields.id);
    engine::Authoring<Level, ContentSource>::Apply(root.AddComponent<Level>(), asset.fields);
    engine::GameObject& road = scene.CreateObject("Road", &root.GetTransform());
    road.AddComponent<engine::MeshRenderer>(asset.roadMesh, asset.roadMaterials);
    engine::GameObject& ground = scene.CreateObject("Ground", &root.GetTransform());
    ground.GetTransform().SetLocalPosition(asset.groundCenter);
    ground.AddComponent<engine::BoxCollider>(asset.groundSize).SetLayer(LayerIndex(PhysicsLayer::Ground));
    return root;
}

}  // namespace

LevelRead ReadLevel(const ContentNode& node, const std::string& id, ContentFiles& files) {
    node.ExpectOnly(
        {"road", "startDistance", "targetDistance", "fogColor", "finishObject", "startScene", "finishScene"});
    auto asset = std::make_shared<LevelAsset>();
    asset->fields.id = id;
    LevelRead read;
    ReadRoad(node.Child("road"), *asset, read.layout);
    asset->fields.startDistance = OptionalNonNegative(node, "startDistance", 20.0f);
    asset->fields.targetDistance = RequiredPositive(node, "targetDistance");
    asset->fields.fogColor = node.Required<engine::Color>("fogColor");
    asset->finishTemplate = files.NamedTemplate(node.Child("finishObject"), "props", ReadProp);
    asset->fields.finishPrefab = asset->finishTemplate.get();
    asset->fields.startLevelSceneSettings = ReadSettings<StartLevelSceneSettings>(node.Child("startScene"));
    asset->fields.finishLevelSceneSettings = ReadSettings<FinishLevelSceneSettings>(node.Child("finishScene"));
    CheckDistances(node, *asset);

    LevelLayout& layout = read.layout;
    layout.id = id;
    layout.roadPath = asset->fields.roadPath;
    layout.fogColor = asset->fields.fogColor;
    layout.startDistance = asset->fields.startDistance;
    layout.targetDistance = asset->fields.targetDistance;
    const float finishDistance =
        asset->fields.finishLevelSceneSettings ? asset->fields.finishLevelSceneSettings->FinishDistance() : 0.0f;
    layout.stopDistance = layout.targetDistance + finishDistance;
    layout.finishObjectDistance = layout.stopDistance + Level::kFinishObjectBeyondStop;
    read.prefab = std::make_shared<const engine::Template>(
        id, [asset](engine::Scene& scene) -> engine::GameObject& { return BuildLevel(scene, *asset); });
    return read;
}

}  // namespace authoring
