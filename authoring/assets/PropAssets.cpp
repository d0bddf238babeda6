/*
 * Turns content nodes into templates for props and effects. A reader checks the keys, fills a
 * description on the heap and returns a template whose build function works from that description,
 * not from the node. When a scene runs the template, the object tree is built first and the game
 * components then go on its root.
 */
#include "authoring/assets/PropAssets.h"

#include <optional>

#include "authoring/ContentChecks.h"
#include "authoring/PhysicsLayers.h"
#include "authoring/fields/PresentationFields.h"
#include "authoring/objects/ObjectBuilder.h"
#include "authoring/objects/ObjectDescription.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/presentation/CarDefender.h"
#include "game/presentation/ParticleSystemAutodestroyer.h"

namespace authoring {

namespace {

using engine::ContentNode;

struct DefenderBox {
    engine::Vector3 center = engine::Vectors::Zero;
    engine::Vector3 size = engine::Vectors::One;
};

struct PropAsset {
    ObjectDescription object;
    // Empty means the prop gets neither the collider nor the CarDefender; the two are added
    // together.
    std::optional<DefenderBox> defender;
};

struct EffectAsset {
    ObjectDescription object;
    float destroyAfter = 0.0f;
};

DefenderBox ReadDefender(const ContentNode& node) {
    node.ExpectOnly({"center", "size"});
    return {node.Optional<engine::Vector3>("center", engine::Vectors::Zero), RequiredSize(node, "size")};
}

engine::GameObject& BuildProp(engine::Scene& scene, const PropAsset& asset) {
    engine::GameObject& root = BuildObject(scene, asset.object, nullptr);
    if (asset.defender) {
        // The box belongs to the root, so its center and size are given relative to the whole
        // prop, not to one of its children.
        auto& collider = root.AddComponent<engine::BoxCollider>(asset.defender->size);
        collider.SetCenter(asset.defender->center);
        collider.SetLayer(LayerIndex(PhysicsLayer::Defender));
        root.AddComponent<CarDefender>();
    }
    return root;
}

engine::GameObject& BuildEffect(engine::Scene& scene, const EffectAsset& asset) {
    engine::GameObject& root = BuildObject(scene, asset.object, nullptr);
    engine::Authoring<ParticleSystemAutodestroyer, ContentSource>::Apply(
        root.AddComponent<ParticleSystemAutodestroyer>(), asset.destroyAfter);
    return root;
}

}  // namespace

std::shared_ptr<const engine::Template> ReadProp(const ContentNode& node, const std::string& name) {
    node.ExpectOnly({"object", "defender"});
    auto asset = std::make_shared<PropAsset>();
    asset->object = ReadObject(node.Child("object"));
    // ReadDefender returns a box whatever it finds, so without this test every prop would become a
    // defender.
    if (node.HasKey("defender")) asset->defender = ReadDefender(node.Child("defender"));
    // The lambda holds the shared pointer by value, so the description lives as long as the
    // template and serves every object built from it.
    return std::make_shared<const engine::Template>(
        name, [asset](engine::Scene& scene) -> engine::GameObject& { return BuildProp(scene, *asset); });
}

std::shared_ptr<const engine::Template> ReadEffect(const ContentNode& node, const std::string& name) {
    node.ExpectOnly({"object", "destroyAfter"});
    auto asset = std::make_shared<EffectAsset>();
    asset->object = ReadObject(node.Child("object"));
    // The game creates effects again and again; one that stayed would pile up for the whole run.
    asset->destroyAfter = RequiredPositive(node, "destroyAfter");
    return std::make_shared<const engine::Template>(
        name, [asset](engine::Scene& scene) -> engine::GameObject& { return BuildEffect(scene, *asset); });
}

}  // namespace authoring
