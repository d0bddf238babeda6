/*
 * Reads the traffic generator settings with their two weighted tables, and wires the traffic
 * components to objects that the caller has already resolved. The Read functions limit the
 * accepted keys, check ranges and record problems on the node while reading continues.
 * TrafficGeneratorSettings reads its tables through ReadWeightedTable, which calls the Read of the
 * row type, and compares minimums with maximums only after the fields are filled. The Apply
 * functions check nothing and replace the target's fields.
 */
#include "authoring/fields/TrafficFields.h"

#include "authoring/ContentChecks.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/traffic/CollisionDetector.h"
#include "game/traffic/OppositTrafficGenerationInfo.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/TrafficCarCollider.h"
#include "game/traffic/TrafficCarPositionSwimmer.h"
#include "game/traffic/TrafficController.h"
#include "game/traffic/TrafficGenerationInfo.h"
#include "game/traffic/TrafficGeneratorSettings.h"
#include "game/traffic/TrafficGeneratorSimple.h"

using authoring::ContentSource;
using engine::ContentNode;

namespace {

/// A weighted table that must hold at least one row.
template <class Row>
std::vector<Row> ReadWeightedTable(const ContentNode& parent, std::string_view key, std::string_view rowMeaning) {
    // rowMeaning only completes the message, as in "give it at least one row distance". An absent
    // table is not reported here, only one that is present without rows.
    const ContentNode table = parent.Child(key);
    const std::vector<ContentNode> rows = table.Elements();
    if (table.Exists() && rows.empty()) {
        table.AddProblem("is empty; give it at least one " + std::string(rowMeaning));
    }
    // Rows are created first and then filled in place, so Row needs a default constructor and an
    // Authoring specialization with Read. The result keeps the content's order and has one entry
    // for each row, including rows with problems.
    std::vector<Row> read(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) engine::Authoring<Row, ContentSource>::Read(read[i], rows[i]);
    return read;
}

}  // namespace

void engine::Authoring<TrafficGenerationInfo, ContentSource>::Read(TrafficGenerationInfo& info,
                                                                   const ContentNode& node) {
    node.ExpectOnly({"distance", "weight"});
    // A row distance of 0 or less can keep the row layout from ever reaching the target.
    info._distance = authoring::RequiredPositive(node, "distance");
    // A weight of 0 is accepted, unlike a distance of 0.
    info._weight = authoring::RequiredNonNegative(node, "weight");
}

void engine::Authoring<OppositTrafficGenerationInfo, ContentSource>::Read(OppositTrafficGenerationInfo& info,
                                                                          const ContentNode& node) {
    node.ExpectOnly({"delay", "weight"});
    // A delay may be 0, whereas the distance in the other table must be above 0.
    info._delay = authoring::RequiredNonNegative(node, "delay");
    info._weight = authoring::RequiredNonNegative(node, "weight");
}

void engine::Authoring<TrafficGeneratorSettings, ContentSource>::Read(TrafficGeneratorSettings& settings,
                                                                      const ContentNode& node) {
    node.ExpectOnly({"startLevel", "minCarsInChunkCount", "maxCarsInChunkCount", "sameTrafficInfos", "oppositTraffic",
                     "minBetweenCarsInChunkDistance", "maxBetweenCarsInChunkDistance", "trafficSameDirectionSpeed",
                     "spawnDistanceOffsetFromPlayer", "minSpawnDelay", "maxSpawnDelay", "minSpeed", "maxSpeed"});
    // The field's current value serves as the fallback, here and in the other optional fields
    // below. A key left out therefore keeps what the settings object held on entry, so pass a
    // freshly made object to get the class defaults.
    settings._startLevel = authoring::OptionalCount(node, "startLevel", settings._startLevel);
    settings._minCarsInChunkCount =
        authoring::OptionalCount(node, "minCarsInChunkCount", settings._minCarsInChunkCount);
    settings._maxCarsInChunkCount =
        authoring::OptionalCount(node, "maxCarsInChunkCount", settings._maxCarsInChunkCount);
    // The two tables have no fallback: whatever the object held before is replaced by the rows
    // read here.
    settings._sameTrafficInfos = ReadWeightedTable<TrafficGenerationInfo>(node, "sameTrafficInfos", "row distance");
    settings._oppositTraffic = ReadWeightedTable<OppositTrafficGenerationInfo>(node, "oppositTraffic", "delay");
    settings._minBetweenCarsInChunkDistance =
        authoring::OptionalNonNegative(node, "minBetweenCarsInChunkDistance", settings._minBetweenCarsInChunkDistance);
    settings._maxBetweenCarsInChunkDistance =
        authoring::OptionalNonNegative(node, "maxBetweenCarsInChunkDistance", settings._maxBetweenCarsInChunkDistance);
    // Must be above 0, while minSpeed and maxSpeed below may be 0.
    settings._trafficSameDirectionSpeed =
        authoring::OptionalPositive(node, "trafficSameDirectionSpeed", settings._trafficSameDirectionSpeed);
    // Read without a sign check, unlike its neighbours, so a negative offset is accepted.
    settings._spawnDistanceOffsetFromPlayer =
        node.Optional<float>("spawnDistanceOffsetFromPlayer", settings._spawnDistanceOffsetFromPlayer);
    settings._minSpawnDelay = authoring::OptionalNonNegative(node, "minSpawnDelay", settings._minSpawnDelay);
    settings._maxSpawnDelay = authoring::OptionalNonNegative(node, "maxSpawnDelay", settings._maxSpawnDelay);
    settings._minSpeed = authoring::OptionalNonNegative(node, "minSpeed", settings._minSpeed);
    settings._maxSpeed = authoring::OptionalNonNegative(node, "maxSpeed", settings._maxSpeed);

    // Runs after the reads because either side may be a fallback value. The problem goes to the
    // maximum's own node if content has that key, and otherwise to the whole settings node. If
    // content gives only a minSpeed that is higher than the fallback maxSpeed, there is no
    // "maxSpeed" node to point at, so the settings node carries the problem.
    const auto requireOrdered = [&node](std::string_view maxKey, float max, std::string_view minKey, float min) {
        const ContentNode at = node.HasKey(maxKey) ? node.Child(maxKey) : node;
        authoring::RequireNotBelow(at, max, min, minKey);
    };
    // Counts are converted so that one lambda serves counts and distances alike. A float holds
    // whole numbers exactly up to 16,777,216, far beyond a sensible number of cars.
    requireOrdered("maxCarsInChunkCount", static_cast<float>(settings._maxCarsInChunkCount), "minCarsInChunkCount",
                   static_cast<float>(settings._minCarsInChunkCount));
    requireOrdered("maxBetweenCarsInChunkDistance", settings._maxBetweenCarsInChunkDistance,
                   "minBetweenCarsInChunkDistance", settings._minBetweenCarsInChunkDistance);
    requireOrdered("maxSpeed", settings._maxSpeed, "minSpeed", settings._minSpeed);
}

// All six references are overwritten, so one left unset in Fields also clears what the car held
// before.
void engine::Authoring<TrafficCar, ContentSource>::Apply(TrafficCar& trafficCar, const Fields& fields) {
    trafficCar._carTransform = fields.carTransform;
    trafficCar._minTransformPosition = fields.minTransformPosition;
    trafficCar._maxTransformPosition = fields.maxTransformPosition;
    trafficCar._rigidbody = fields.rigidbody;
    trafficCar._collidersObject = fields.collidersObject;
    trafficCar._collisionDetector = fields.collisionDetector;
}

void engine::Authoring<TrafficCarCollider, ContentSource>::Apply(TrafficCarCollider& collider,
                                                                 TrafficCarColliderType kind) {
    collider._trafficCarColliderType = kind;
}

void engine::Authoring<TrafficCarPositionSwimmer, ContentSource>::Apply(TrafficCarPositionSwimmer& swimmer,
                                                                        const Fields& fields) {
    swimmer._trafficCar = fields.trafficCar;
    swimmer._minPositionTransform = fields.minPositionTransform;
    swimmer._maxPositionTransform = fields.maxPositionTransform;
}

void engine::Authoring<TrafficController, ContentSource>::Apply(TrafficController& trafficController,
                                                                const std::vector<const engine::Template*>& carPrefabs,
                                                                TrafficGenerator& generator) {
    // Copies raw pointers, so the controller does not keep the templates alive; they have to
    // outlive its use of them.
    trafficController._trafficCarPrefabs = carPrefabs;
    trafficController._trafficGenerator = &generator;
}

void engine::Authoring<TrafficGeneratorSimple, ContentSource>::Apply(
    TrafficGeneratorSimple& generator,
    const std::vector<std::shared_ptr<const TrafficGeneratorSettings>>& generationSettings) {
    // The position in the vector carries the meaning, since the settings are held by level index;
    // keep the caller's order. Only the pointers are copied, and the settings themselves stay
    // shared and read-only.
    generator._generationSettings = generationSettings;
}
