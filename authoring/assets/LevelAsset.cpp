/*
 * Turns a level's content node into a template that builds the level on demand and a layout the
 * designer tools can read without building it. ReadLevel reads the road first, because
 * CheckDistances later measures the drive against the road's path. Problems are recorded at the
 * node they concern and reading goes on, so one pass can report several. The template's function
 * shares ownership of the LevelAsset, and BuildLevel asks it for the road's path and surface when
 * a level is created.
 */
#include "authoring/assets/LevelAsset.h"

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "authoring/ContentChecks.h"
#include "authoring/ContentFiles.h"
#include "authoring/PhysicsLayers.h"
#include "authoring/assets/LevelRoad.h"
#include "authoring/assets/PropAssets.h"
#include "authoring/fields/FlowFields.h"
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

// What the template keeps between builds. finishTemplate holds the template that
// fields.finishPrefab points to, and road stays empty unless ReadRoad gets both a path and
// settings that a mesh can be built with.
struct LevelAsset {
    LevelFields fields;
    std::optional<LevelRoad> road;
    std::vector<engine::Material> roadMaterials;
    std::shared_ptr<const engine::Template> finishTemplate;
};

bezier::RoadPathDescription ReadAnchors(const ContentNode& node) {
    bezier::RoadPathDescription description;
    const std::vector<ContentNode> elements = node.Elements();
    description.anchors.reserve(elements.size());
    for (const ContentNode& element : elements) {
        element.ExpectOnly({"position", "handleIn", "handleOut"});
        bezier::RoadAnchor anchor;
        anchor.position = element.Required<engine::Vector3>("position");
        // A handle left out keeps the value RoadAnchor starts with, so the key is tested before
        // its child is read.
        if (element.HasKey("handleIn")) anchor.handleIn = element.Child("handleIn").Read<engine::Vector3>();
        if (element.HasKey("handleOut")) anchor.handleOut = element.Child("handleOut").Read<engine::Vector3>();
        description.anchors.push_back(anchor);
    }
    return description;
}

/// The road's path as built to check it, kept by the caller while it checks the rest of the
/// level; null when the road has no path.
std::shared_ptr<const bezier::RoadPath> ReadRoad(const ContentNode& node, ContentDrawing drawing, LevelAsset& asset,
                                                 LevelLayout& layout) {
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

    // Stored before the anchors are looked at, so the layout has the road's measures and colours
    // even when no path comes of them.
    layout.road = settings;
    layout.asphaltColor = asset.roadMaterials[0].color;
    layout.centreLineColor = asset.roadMaterials[1].color;
    layout.shoulderColor = asset.roadMaterials[2].color;

    const ContentNode anchors = node.Child("anchors");
    if (!anchors.Exists()) return nullptr;
    auto source = std::make_shared<const RoadPathSource>(ReadAnchors(anchors));
    std::shared_ptr<const bezier::RoadPath> path;
    try {
        path = source->Path();
    } catch (const std::invalid_argument& error) {
        anchors.AddProblem(error.what());
        return nullptr;
    }
    // Set only once the anchors have made a path, which leaves the layout's pointer null
    // otherwise. The copy must be taken before source is moved into LevelRoad.
    layout.roadPath = source;
    try {
        asset.road.emplace(std::move(source), settings, drawing);
    } catch (const std::invalid_argument& error) {
        node.AddProblem(error.what());
    }
    // Returned even when LevelRoad refused the settings, since the path's length still serves to
    // check the distances.
    return path;
}

template <class Settings>
std::shared_ptr<const Settings> ReadSettings(const ContentNode& node) {
    auto settings = std::make_shared<Settings>();
    engine::Authoring<Settings, ContentSource>::Read(*settings, node);
    return settings;
}

/// The drive must end beyond its start, and the car must come to a stop on the road.
void CheckDistances(const ContentNode& node, const LevelAsset& asset, const bezier::RoadPath* roadPath) {
    const LevelFields& fields = asset.fields;
    // Written as a negation so that NaN fails too. With startDistance left at 20, a target of 20
    // is a problem and 21 passes.
    if (!(fields.targetDistance > fields.startDistance)) {
        node.Child("targetDistance")
            .AddProblem(FormatNumber(fields.targetDistance) + " does not lie beyond startDistance " +
                        FormatNumber(fields.startDistance) + "; the drive needs a length");
        return;
    }
    if (!roadPath || !fields.finishLevelSceneSettings) return;
    const float stop = fields.targetDistance + fields.finishLevelSceneSettings->FinishDistance();
    // With a target of 500, a finishDistance of 30 and a road 520 long, the car would stop at 530
    // and a problem is added. Stopping exactly at the road's end is accepted.
    if (stop > roadPath->Length()) {
        node.Child("targetDistance")
            .AddProblem("the car stops at " + FormatNumber(stop) +
                        " (targetDistance plus finishDistance), beyond "
                        "the end of the road at " +
                        FormatNumber(roadPath->Length()) + "; lengthen the road or shorten the drive");
    }
}

/// The level's objects hold its road's path and parts of its surface, which live as long as any
/// of them.
engine::GameObject& BuildLevel(engine::Scene& scene, LevelAsset& asset) {
    // Works on a copy, because the path and mesh set below belong to the level being built. Kept
    // in the asset, they would hold the road in memory after its last level is gone.
    LevelFields fields = asset.fields;
    fields.roadPath = asset.road->Path();
    const std::shared_ptr<const RoadSurface> surface = asset.road->Surface();
    // Points at the mesh inside the surface but shares ownership of the whole surface, so the
    // surface lives while the level uses its mesh.
    fields.roadMesh = std::shared_ptr<const bezier::RoadMesh>(surface, &surface->mesh);
    engine::GameObject& root = scene.CreateObject(fields.id);
    engine::Authoring<Level, ContentSource>::Apply(root.AddComponent<Level>(), fields);
    engine::GameObject& road = scene.CreateObject("Road", &root.GetTransform());
    // The render mesh shares ownership of the surface in the same way. It is absent when the
    // content is not read for drawing, and the renderer then gets null.
    road.AddComponent<engine::MeshRenderer>(
        surface->renderMesh ? std::shared_ptr<const engine::Mesh>(surface, &*surface->renderMesh) : nullptr,
        asset.roadMaterials);
    engine::GameObject& ground = scene.CreateObject("Ground", &root.GetTransform());
    ground.GetTransform().SetLocalPosition(surface->groundCenter);
    ground.AddComponent<engine::BoxCollider>(surface->groundSize).SetLayer(LayerIndex(PhysicsLayer::Ground));
    return root;
}

}  // namespace

LevelRead ReadLevel(const ContentNode& node, const std::string& id, ContentFiles& files, ContentDrawing drawing) {
    node.ExpectOnly(
        {"road", "startDistance", "targetDistance", "fogColor", "finishObject", "startScene", "finishScene"});
    auto asset = std::make_shared<LevelAsset>();
    asset->fields.id = id;
    LevelRead read;
    const std::shared_ptr<const bezier::RoadPath> roadPath =
        ReadRoad(node.Child("road"), drawing, *asset, read.layout);
    asset->fields.startDistance = OptionalNonNegative(node, "startDistance", 20.0f);
    asset->fields.targetDistance = RequiredPositive(node, "targetDistance");
    asset->fields.fogColor = node.Required<engine::Color>("fogColor");
    asset->finishTemplate = files.NamedTemplate(node.Child("finishObject"), "props", ReadProp);
    // The bare pointer stays valid because the asset holds the template and the function given to
    // the level's template holds the asset.
    asset->fields.finishPrefab = asset->finishTemplate.get();
    asset->fields.startLevelSceneSettings = ReadSettings<StartLevelSceneSettings>(node.Child("startScene"));
    asset->fields.finishLevelSceneSettings = ReadSettings<FinishLevelSceneSettings>(node.Child("finishScene"));
    CheckDistances(node, *asset, roadPath.get());

    LevelLayout& layout = read.layout;
    layout.id = id;
    layout.fogColor = asset->fields.fogColor;
    layout.startDistance = asset->fields.startDistance;
    layout.targetDistance = asset->fields.targetDistance;
    const float finishDistance =
        asset->fields.finishLevelSceneSettings ? asset->fields.finishLevelSceneSettings->FinishDistance() : 0.0f;
    // The same sum CheckDistances tests: 500 plus 30 stops the car at 530, and the finish object
    // stands kFinishObjectBeyondStop further on.
    layout.stopDistance = layout.targetDistance + finishDistance;
    layout.finishObjectDistance = layout.stopDistance + Level::kFinishObjectBeyondStop;
    // No object is created until the template calls this function. Its return type is spelled out
    // because a lambda would otherwise deduce a GameObject by value instead of a reference.
    read.prefab = std::make_shared<const engine::Template>(
        id, [asset](engine::Scene& scene) -> engine::GameObject& { return BuildLevel(scene, *asset); });
    return read;
}

}  // namespace authoring
