/*
 * Declares two kinds of entry point for the traffic classes: Read takes a content node, checks it
 * and fills an object, while Apply takes parts that are already resolved and stores them. The
 * traffic classes are only forward declared here, so code that creates or uses them has to include
 * their own headers as well. The collider type is the exception, because the name table needs its
 * enumerators.
 */
#pragma once
// How content fills the authored fields of the traffic: the car templates' parts, the traffic
// controller, its generator and the generator settings by level index.

#include <memory>
#include <vector>

#include "authoring/ContentSource.h"
#include "engine/content/ContentNode.h"
#include "engine/scene/Authoring.h"
#include "engine/scene/Ref.h"
#include "game/traffic/TrafficCarColliderType.h"

namespace engine {
// Declarations are enough for these types, as they appear below only behind references, pointers
// and Ref.
class GameObject;
class Rigidbody;
class Template;
class Transform;
}  // namespace engine

class CollisionDetector;
class OppositTrafficGenerationInfo;
class TrafficCar;
class TrafficCarCollider;
class TrafficCarPositionSwimmer;
class TrafficController;
class TrafficGenerationInfo;
class TrafficGenerator;
class TrafficGeneratorSettings;
class TrafficGeneratorSimple;

namespace authoring {

/// The volume kinds as content names them.
inline constexpr engine::EnumName<TrafficCarColliderType> kTrafficCarColliderTypeNames[] = {
    {"Forward", TrafficCarColliderType::Forward},     {"Middle", TrafficCarColliderType::Middle},
    {"Backward", TrafficCarColliderType::Backward},   {"Brake", TrafficCarColliderType::Brake},
    {"Collision", TrafficCarColliderType::Collision}, {"Clear", TrafficCarColliderType::Clear},
};

}  // namespace authoring

template <>
struct engine::Authoring<TrafficGenerationInfo, authoring::ContentSource> {
    // Both row types offer Read with this same shape, a row to fill and its node, and
    // ReadWeightedTable depends on that.
    static void Read(TrafficGenerationInfo& info, const engine::ContentNode& node);
};

template <>
struct engine::Authoring<OppositTrafficGenerationInfo, authoring::ContentSource> {
    static void Read(OppositTrafficGenerationInfo& info, const engine::ContentNode& node);
};

template <>
struct engine::Authoring<TrafficGeneratorSettings, authoring::ContentSource> {
    /// Besides the fields: both weighted tables filled, every row distance above 0 (so the layout
    /// ends) and every maximum at least its minimum.
    static void Read(TrafficGeneratorSettings& settings, const engine::ContentNode& node);
};

template <>
struct engine::Authoring<TrafficCar, authoring::ContentSource> {
    // Three members share the type Ref<Transform>, so the compiler cannot notice when they are
    // swapped; set them by name.
    struct Fields {
        engine::Ref<engine::Transform> carTransform;
        engine::Ref<engine::Transform> minTransformPosition;
        engine::Ref<engine::Transform> maxTransformPosition;
        engine::Ref<engine::Rigidbody> rigidbody;
        engine::Ref<engine::GameObject> collidersObject;
        engine::Ref<CollisionDetector> collisionDetector;
    };
    static void Apply(TrafficCar& trafficCar, const Fields& fields);
};

template <>
struct engine::Authoring<TrafficCarCollider, authoring::ContentSource> {
    // The texts that content uses for `kind` are those in kTrafficCarColliderTypeNames.
    static void Apply(TrafficCarCollider& collider, TrafficCarColliderType kind);
};

template <>
struct engine::Authoring<TrafficCarPositionSwimmer, authoring::ContentSource> {
    // The two end transforms have the same type, so mixing up minimum and maximum still compiles.
    struct Fields {
        engine::Ref<TrafficCar> trafficCar;
        engine::Ref<engine::Transform> minPositionTransform;
        engine::Ref<engine::Transform> maxPositionTransform;
    };
    static void Apply(TrafficCarPositionSwimmer& swimmer, const Fields& fields);
};

template <>
struct engine::Authoring<TrafficController, authoring::ContentSource> {
    // Stores plain pointers to the templates and the address of the generator. The caller keeps
    // the templates alive for as long as the controller uses them.
    static void Apply(TrafficController& trafficController, const std::vector<const engine::Template*>& carPrefabs,
                      TrafficGenerator& generator);
};

template <>
struct engine::Authoring<TrafficGeneratorSimple, authoring::ContentSource> {
    // The settings are shared and const, so several generators can use the same ones.
    static void Apply(TrafficGeneratorSimple& generator,
                      const std::vector<std::shared_ptr<const TrafficGeneratorSettings>>& generationSettings);
};
