/*
 * Reads a player car's node into a PlayerCarAsset and returns a template that builds the car from
 * it. The object tree is read before the animators, wind, cameras and positions, since those name
 * objects by path and the paths are looked up in the tree. Building follows the same dependency:
 * BuildPlayerCar puts the components on the root, creates the child objects, and then finds them
 * by path to connect the components to them. The asset is shared by the cars built from the
 * template and is not changed by building.
 */
#include "authoring/assets/PlayerCarAsset.h"

#include <algorithm>
#include <array>
#include <vector>

#include "authoring/ContentChecks.h"
#include "authoring/ContentFiles.h"
#include "authoring/PhysicsLayers.h"
#include "authoring/fields/FlowFields.h"
#include "authoring/fields/PlayerFields.h"
#include "authoring/fields/PresentationFields.h"
#include "authoring/objects/ObjectBuilder.h"
#include "authoring/objects/ObjectDescription.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/flow/PlayerCarLevelFinishBehaviour.h"
#include "game/flow/PlayerCarLevelStartBehaviour.h"
#include "game/player/PlayerCar.h"
#include "game/player/PlayerCarMovementSettings.h"
#include "game/presentation/PlayerCarAnimations.h"
#include "game/presentation/PlayerCarFXController.h"

namespace authoring {

namespace {

using engine::ContentNode;

// What the car's level-state behaviours set on its animator.
constexpr std::array<std::string_view, 2> kLevelStateTriggers{"Start", "Finish"};

/// An animator of the car: the object it sits on and its controller.
struct AnimatorSlot {
    std::string object;
    std::shared_ptr<const engine::AnimatorController> controller;
};

// Volume and pitch start at 1, and ReadEngineSound passes these values on as the fallbacks for
// keys the file leaves out.
struct EngineSound {
    engine::AudioClip clip;
    float volume = 1.0f;
    float pitch = 1.0f;
};

// The path of the object with the wind particles and the speed range handed to
// PlayerCarFXController; ReadWind checks that maxSpeed is not below minSpeed.
struct Wind {
    std::string effect;
    float minSpeed = 0.0f;
    float maxSpeed = 0.0f;
};

// Objects are kept as descriptions and paths, not pointers, because each build creates new ones.
// Paths are checked against the objects list when read and resolved from the new car's root when
// built.
struct PlayerCarAsset {
    std::string id;
    std::shared_ptr<const PlayerCarMovementSettings> movementSettings;
    engine::Vector3 colliderCenter = engine::Vectors::Zero;
    engine::Vector3 colliderSize = engine::Vectors::One;
    std::vector<ObjectDescription> objects;
    /// The body: the level-state behaviours' animator, which also shakes the car on a crash.
    AnimatorSlot body;
    AnimatorSlot rudder;
    AnimatorSlot tachometer;
    AnimatorSlot tachometerArrow;
    Wind wind;
    EngineSound engineSound;
    std::string outCarObject;
    std::string inCarObject;
    std::string resultCamera;
    std::string minPosition;
    std::string maxPosition;
};

// HasCamera and HasParticles are conditions for ReadObjectPath. They look at the named object
// itself, so a camera or effect on one of its children does not count.
bool HasCamera(const ObjectDescription& object) { return object.camera.has_value(); }
bool HasParticles(const ObjectDescription& object) { return object.particles.has_value(); }

// A switched-off object hides its whole branch: an active camera below an inactive parent does not
// count, because the search goes down only through active objects.
bool HasActiveCamera(const std::vector<ObjectDescription>& objects) {
    return std::any_of(objects.begin(), objects.end(), [](const ObjectDescription& object) {
        return object.active && (object.camera || HasActiveCamera(object.children));
    });
}

/// The animator at `key`, checked for `names` and for what its tracks animate.
AnimatorSlot ReadAnimator(const ContentNode& parent, std::string_view key, const PlayerCarAsset& asset,
                          ContentFiles& files, const AnimatorNames& names) {
    const ContentNode node = parent.Child(key);
    node.ExpectOnly({"object", "controller"});
    const std::optional<std::string> object = ReadObjectPath(node, "object", asset.objects);
    const ContentNode controllerName = node.Child("controller");
    AnimatorSlot slot{object.value_or(""), files.Animator(controllerName)};
    // The check needs both sides. The object must have been found, since the result of
    // FindDescribed is dereferenced here.
    if (object && slot.controller) {
        files.CheckAnimator(controllerName, *slot.controller, *FindDescribed(asset.objects, *object), names);
    }
    return slot;
}

void ReadAnimators(const ContentNode& node, PlayerCarAsset& asset, ContentFiles& files) {
    // The names go in by position, with triggers first and states third. The closing text says
    // which part of the car relies on them.
    asset.body = ReadAnimator(node, "animator", asset, files,
                              {kLevelStateTriggers, {}, {}, "the car's level-state behaviours use"});
    // The body's animator serves two users, so its controller is checked a second time for the
    // crash triggers, with its own wording. This pass is about names alone; what the tracks
    // animate was checked by ReadAnimator.
    if (asset.body.controller) {
        files.CheckAnimatorNames(node.Child("animator").Child("controller"), *asset.body.controller,
                                 {PlayerCarAnimations::kCarTriggers, {}, {}, "the car's crash shakes use"});
    }
    asset.rudder = ReadAnimator(node, "rudderAnimator", asset, files,
                                {{}, {}, PlayerCarAnimations::kRudderStates, "the steering wheel uses"});
    asset.tachometer = ReadAnimator(node, "tachometerAnimator", asset, files,
                                    {{}, {}, PlayerCarAnimations::kTachometerStates, "the tachometer uses"});
    asset.tachometerArrow =
        ReadAnimator(node, "tachometerArrowAnimator", asset, files,
                     {PlayerCarAnimations::kTachometerArrowTriggers, {}, {}, "the tachometer needle uses"});
}

void ReadCollider(const ContentNode& node, PlayerCarAsset& asset) {
    node.ExpectOnly({"center", "size"});
    // The centre may be left out and is then the car's origin, while the size has to be given.
    asset.colliderCenter = node.Optional<engine::Vector3>("center", engine::Vectors::Zero);
    asset.colliderSize = RequiredSize(node, "size");
}

void ReadWind(const ContentNode& node, PlayerCarAsset& asset) {
    node.ExpectOnly({"effect", "minSpeed", "maxSpeed"});
    asset.wind.effect = ReadObjectPath(node, "effect", asset.objects, HasParticles, "a particle effect").value_or("");
    asset.wind.minSpeed = RequiredNonNegative(node, "minSpeed");
    asset.wind.maxSpeed = RequiredNonNegative(node, "maxSpeed");
    // Compared only when the file gives maxSpeed, so a missing key is not also reported as too
    // low. A minSpeed of 30 with a maxSpeed of 20 is reported at maxSpeed.
    if (node.HasKey("maxSpeed")) {
        RequireNotBelow(node.Child("maxSpeed"), asset.wind.maxSpeed, asset.wind.minSpeed, "minSpeed");
    }
}

void ReadEngineSound(const ContentNode& node, PlayerCarAsset& asset) {
    node.ExpectOnly({"clip", "length", "volume", "pitch"});
    EngineSound& sound = asset.engineSound;
    // Takes the whole node rather than a child, because the clip's own keys sit beside volume and
    // pitch.
    sound.clip = RequiredAudioClip(node);
    sound.volume = OptionalVolume(node, "volume", sound.volume);
    sound.pitch = OptionalNonNegative(node, "pitch", sound.pitch);
}

void ReadCameras(const ContentNode& node, PlayerCarAsset& asset) {
    asset.resultCamera =
        ReadObjectPath(node, "resultCamera", asset.objects, HasCamera, "an object with a camera").value_or("");
    // The path is tested first because a camera that was not found has no description to look at.
    // A result camera that starts switched on is refused, as the finish is what switches it on.
    if (!asset.resultCamera.empty() && FindDescribed(asset.objects, asset.resultCamera)->active) {
        node.Child("resultCamera")
            .AddProblem("\"" + asset.resultCamera +
                        "\" starts switched on; make it \"active\": false, the finish switches it on");
    }
    // The level's start and finish move the car's first active camera, and the field of view
    // widens it: the driving camera.
    if (node.HasKey("objects") && !HasActiveCamera(asset.objects)) {
        node.Child("objects").AddProblem(
            "holds no switched-on camera; add the driving camera, which the level moves and the field of view "
            "follows");
    }
}

// Needs BuildObjects to have run and the slot's path to name an object below root, since the found
// child is used without a test.
engine::Animator& AddAnimator(engine::GameObject& root, const AnimatorSlot& slot) {
    return root.FindChild(slot.object)->AddComponent<engine::Animator>(slot.controller);
}

// Looping together with play on awake makes the engine run from the moment the car wakes, with no
// separate call to start it.
void AddEngineSound(engine::GameObject& root, const EngineSound& sound) {
    auto& audioSource = root.AddComponent<engine::AudioSource>();
    audioSource.SetClip(sound.clip);
    audioSource.SetLooping(true);
    audioSource.SetVolume(sound.volume);
    audioSource.SetPitch(sound.pitch);
    audioSource.SetPlayOnAwake(true);
}

// Works in three stages: components on the root, then the child objects, then the Apply calls. The
// components need pointers to children and animators, which exist only after the second stage.
engine::GameObject& BuildPlayerCar(engine::Scene& scene, const PlayerCarAsset& asset) {
    engine::GameObject& root = scene.CreateObject(asset.id);
    auto& playerCar = root.AddComponent<PlayerCar>();
    auto& startBehaviour = root.AddComponent<PlayerCarLevelStartBehaviour>();
    auto& finishBehaviour = root.AddComponent<PlayerCarLevelFinishBehaviour>();
    auto& animations = root.AddComponent<PlayerCarAnimations>();
    auto& effects = root.AddComponent<PlayerCarFXController>();
    auto& collider = root.AddComponent<engine::BoxCollider>(asset.colliderSize);
    collider.SetCenter(asset.colliderCenter);
    collider.SetTrigger(true);
    collider.SetLayer(LayerIndex(PhysicsLayer::PlayerCar));
    AddEngineSound(root, asset.engineSound);
    // Must come before the first FindChild below, as it creates the objects those paths name.
    BuildObjects(scene, asset.objects, root);

    // Added once and kept, because the start behaviour, the finish behaviour and
    // PlayerCarAnimations all receive this same animator. Another AddAnimator call for the body
    // would give them separate ones.
    engine::Animator& body = AddAnimator(root, asset.body);
    const CarLevelStateObjects objects{root.FindChild(asset.outCarObject), root.FindChild(asset.inCarObject),
                                       root.FindChild(asset.resultCamera), &body};
    engine::Authoring<PlayerCarLevelStartBehaviour, ContentSource>::Apply(startBehaviour, objects);
    engine::Authoring<PlayerCarLevelFinishBehaviour, ContentSource>::Apply(finishBehaviour, objects);
    engine::Authoring<PlayerCarAnimations, ContentSource>::Apply(
        animations, {&AddAnimator(root, asset.rudder), &body, &AddAnimator(root, asset.tachometer),
                     &AddAnimator(root, asset.tachometerArrow)});
    // ReadWind accepted the path only for an object with particles, which is why the particle
    // system is fetched straight from the found child.
    engine::Authoring<PlayerCarFXController, ContentSource>::Apply(
        effects, {root.FindChild(asset.wind.effect)->GetComponent<engine::ParticleSystem>(), asset.wind.minSpeed,
                  asset.wind.maxSpeed});
    engine::Authoring<PlayerCar, ContentSource>::Apply(
        playerCar, {asset.id, asset.movementSettings, &root.FindChild(asset.minPosition)->GetTransform(),
                    &root.FindChild(asset.maxPosition)->GetTransform()});
    return root;
}

}  // namespace

std::shared_ptr<const engine::Template> ReadPlayerCar(const ContentNode& node, const std::string& id,
                                                      ContentFiles& files) {
    node.ExpectOnly({"movement", "collider", "objects", "animator", "rudderAnimator", "tachometerAnimator",
                     "tachometerArrowAnimator", "wind", "engineSound", "outCarObject", "inCarObject", "resultCamera",
                     "minPosition", "maxPosition"});
    auto asset = std::make_shared<PlayerCarAsset>();
    asset->id = id;
    // Filled through a non-const pointer and then stored as const, so the cars built from this
    // template are handed the same settings and cannot change them through it.
    auto movement = std::make_shared<PlayerCarMovementSettings>();
    engine::Authoring<PlayerCarMovementSettings, ContentSource>::Read(*movement, node.Child("movement"));
    asset->movementSettings = movement;
    ReadCollider(node.Child("collider"), *asset);
    // Has to stay ahead of the reads below that resolve object paths; with the list still empty,
    // none of those paths could be found.
    asset->objects = ReadObjects(node.Child("objects"));
    ReadAnimators(node, *asset, files);
    ReadWind(node.Child("wind"), *asset);
    ReadEngineSound(node.Child("engineSound"), *asset);
    ReadCameras(node, *asset);
    // For paths that may name any object in the tree. The wind effect and result camera are read
    // elsewhere because they also require a certain component.
    const auto path = [&](std::string_view key) { return ReadObjectPath(node, key, asset->objects).value_or(""); };
    asset->outCarObject = path("outCarObject");
    asset->inCarObject = path("inCarObject");
    asset->minPosition = path("minPosition");
    asset->maxPosition = path("maxPosition");
    // The function holds the asset by shared pointer, so it outlives this call and lasts as long
    // as the template. A car is created only when the template runs it.
    return std::make_shared<const engine::Template>(
        id, [asset](engine::Scene& scene) -> engine::GameObject& { return BuildPlayerCar(scene, *asset); });
}

}  // namespace authoring
