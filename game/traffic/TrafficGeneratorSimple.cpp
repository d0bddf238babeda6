/*
 * Fills a level's road with cars in two phases that share one way of making them. GenerateTraffic
 * stores the level, settings, controller and player movement that the other methods read, then
 * lays out the rows and reserves room for the oncoming cars. The level's start event sets the flag
 * that lets Update run, which retires cars, counts the delay and sends the next oncoming one.
 * CreateCar only takes a car from a pool and records it with the controller; its caller must still
 * initialize it with a distance and a signed speed.
 */
#include "game/traffic/TrafficGeneratorSimple.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "game/flow/Level.h"
#include "game/flow/PrefsKeys.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovementController.h"
#include "game/traffic/ListExtentions.h"
#include "game/traffic/OppositTrafficGenerationInfo.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/TrafficCarInfo.h"
#include "game/traffic/TrafficCarPositionSwimmer.h"
#include "game/traffic/TrafficController.h"
#include "game/traffic/TrafficGeneratorSettings.h"

namespace {

/// Bounds for the estimate of the oncoming cars alive at once, against odd settings.
constexpr float kSlowestOncomingSpeed = 1.0f;
// Both floors guard divisors in OncomingCarsAtOnce: an authored speed or delay near 0 would
// otherwise make the reserved count enormous.
constexpr float kShortestOncomingDelay = 0.5f;

/// The rows start a little after the start line and stop a little before the target.
constexpr float kFirstRowOffset = 40.0f;
// Tested only where a row begins, so the later cars of a long row may stand beyond this margin.
constexpr float kLastRowMargin = 100.0f;

/// The space a freshly created car takes in a row, by world z: from its root back to the rear
/// slot marker, and from the rear marker to the front one.
struct CarSlot {
    float rear = 0.0f;
    float length = 0.0f;
};

// Must run before Initialize, which moves the car onto the road: the z differences give lengths
// only while the car still has its template pose.
CarSlot MeasureSlot(const TrafficCar& trafficCar) {
    const auto* swimmer = trafficCar.GetGameObject().GetComponent<TrafficCarPositionSwimmer>();
    if (!swimmer || !swimmer->MinPositionTransform() || !swimmer->MaxPositionTransform()) {
        engine::Log::Error("Traffic car '" + trafficCar.Name() +
                           "' has no TrafficCarPositionSwimmer with both slot markers; it is laid out as if it had "
                           "no length. Give the car template its slot markers.");
        return {};
    }
    const float rootZ = trafficCar.GetTransform().Position().z;
    const float minZ = swimmer->MinPositionTransform()->Position().z;
    const float maxZ = swimmer->MaxPositionTransform()->Position().z;
    // With the root at z 0 and markers at -2 and 3, rear is 2 and length is 5.
    return {rootZ - minZ, maxZ - minZ};
}

}  // namespace

void TrafficGeneratorSimple::GenerateTraffic(Level& level) {
    _level = level;
    const int levelIndex = GetScene().GetService<engine::Prefs>().GetInt(PrefsKeys::LEVEL_INDEX, 0);
    ChooseSettings(levelIndex);
    _trafficController = GetGameObject().GetComponent<TrafficController>();
    ::PlayerController* playerController = level.PlayerController();
    _playerMovementController =
        playerController ? playerController->GetGameObject().GetComponent<PlayerMovementController>() : nullptr;

    // ChooseSettings leaves an earlier choice in place, so this is null only when no entry has
    // ever matched. Both error returns come before the subscription, so this level's start does
    // not set Update going.
    if (!_settings) {
        engine::Log::Error("TrafficGeneratorSimple on '" + Name() + "' has no settings for level index " +
                           std::to_string(levelIndex) +
                           ", so the level gets no traffic; add generator settings with start level 0.");
        return;
    }
    if (!_trafficController || _trafficController->TrafficCarPrefabs().empty()) {
        engine::Log::Error("TrafficGeneratorSimple on '" + Name() +
                           "' has no traffic controller with car templates beside it, so the level gets no traffic; "
                           "give the traffic controller its car templates.");
        return;
    }
    // The rows come first because the reservation adds its count to the cars already recorded and
    // the handlers already subscribed.
    LayOutSameDirectionTraffic();
    ReserveOncomingCars();
    _timeToGereateOpposite = GetRandomElementWithWeight(_settings->OppositTraffic(), GetRandom()).Delay();
    level.OnLevelStarted.Subscribe<&TrafficGeneratorSimple::Level_OnLevelStarted>(this);
}

void TrafficGeneratorSimple::Update() {
    // The level and the player go with their attempt; without them there is nowhere to send cars.
    if (!_isGenerationAvailable || !_level || !_playerMovementController) return;
    _trafficController->RetireTrafficOutOfPlay(_playerMovementController->TravelledDistance());
    // The time is tested before it is added to, so the car goes one frame after the delay is
    // reached: with a delay of 2 s and frames of 0.5 s, four frames count and the fifth sends.
    if (_currentTime < _timeToGereateOpposite) {
        _currentTime += GetTime().DeltaTime();
        return;
    }
    _currentTime = 0.0f;
    // Drawn before the car is made, so a failed creation waits a full new delay instead of
    // retrying on the next frame.
    _timeToGereateOpposite = GetRandomElementWithWeight(_settings->OppositTraffic(), GetRandom()).Delay();
    CreateOppositeCar();
}

void TrafficGeneratorSimple::OnDestroy() {
    if (_level) _level->OnLevelStarted.Unsubscribe<&TrafficGeneratorSimple::Level_OnLevelStarted>(this);
}

void TrafficGeneratorSimple::ChooseSettings(int levelIndex) {
    for (const auto& settings : _generationSettings) {
        // There is no break, so a later match replaces an earlier one. Start levels 0, 5, 10 with
        // index 7 give the entry for 5, but the order 5, 0 would give the one for 0; the list has
        // to ascend.
        if (settings->StartLevel() <= levelIndex) _settings = settings;
    }
}

void TrafficGeneratorSimple::LayOutSameDirectionTraffic() {
    const TrafficGeneratorSettings& settings = *_settings;
    // The cursor marks where the rear end of the next car's slot goes, not its root.
    float cursor = _level->StartDistance() + kFirstRowOffset;
    while (cursor < _level->TargetDistance() - kLastRowMargin) {
        const float rowStart = cursor;
        // The integer range excludes its upper bound, hence the + 1: limits 1 and 4 draw from 1 to
        // 4 cars.
        const int carCount = GetRandom().Range(settings.MinCarsInChunkCount(), settings.MaxCarsInChunkCount() + 1);
        for (int i = 0; i < carCount; ++i) {
            TrafficCar* trafficCar = CreateCar();
            // A failed car leaves the cursor alone, so the row is one car shorter without a hole.
            if (!trafficCar) continue;
            const CarSlot slot = MeasureSlot(*trafficCar);
            // With the cursor at 100, rear 2, length 5 and a gap of 10, the root goes to 102, the
            // slot covers 100 to 105 and the cursor moves to 115.
            trafficCar->Initialize(*_level, TrafficCarInfo(cursor + slot.rear, settings.TrafficSameDirectionSpeed()));
            const float gap =
                GetRandom().Range(settings.MinBetweenCarsInChunkDistance(), settings.MaxBetweenCarsInChunkDistance());
            cursor += slot.length + gap;
        }
        // The last car's gap is already in the cursor, so rows stand apart by that gap plus this
        // distance.
        cursor += GetRandomElementWithWeight(settings.SameTrafficInfos(), GetRandom()).Distance();
        if (cursor <= rowStart) {
            engine::Log::Error("TrafficGeneratorSimple on '" + Name() + "': a row of traffic at distance " +
                               std::to_string(rowStart) +
                               " did not move the layout on, so the rest of the road gets no same-direction cars; "
                               "make every row distance of the generator settings greater than 0.");
            return;
        }
    }
}

int TrafficGeneratorSimple::OncomingCarsAtOnce() const {
    const float slowest = std::max(_settings->MinSpeed(), kSlowestOncomingSpeed);
    const float lifetime = (_settings->SpawnDistanceOffsetFromPlayer() + TrafficController::kOutOfPlayMargin) / slowest;
    float shortestDelay = std::numeric_limits<float>::infinity();
    for (const OppositTrafficGenerationInfo& info : _settings->OppositTraffic()) {
        shortestDelay = std::min(shortestDelay, info.Delay());
    }
    shortestDelay = std::max(shortestDelay, kShortestOncomingDelay);
    // An offset of 150 plus the margin of 50 at speed 10 gives 20 s; with a shortest delay of 4 s
    // that is 5 cars, and the + 1 counts the one sent at the very start of that span.
    return static_cast<int>(std::ceil(lifetime / shortestDelay)) + 1;
}

void TrafficGeneratorSimple::ReserveOncomingCars() {
    // Any template may come each time, so each pool holds as many as can be on the road at once.
    const int count = OncomingCarsAtOnce();
    for (const engine::Template* prefab : _trafficController->TrafficCarPrefabs()) {
        GetScene().Pool(*prefab).Reserve(static_cast<std::size_t>(count));
    }
    // One count is enough here, unlike the pools, because it limits the oncoming cars of all
    // templates together.
    _trafficController->ReserveCreatedTraffic(static_cast<std::size_t>(count));
    // Each oncoming car follows the level's start until it goes.
    _level->OnLevelStarted.Reserve(_level->OnLevelStarted.Count() + static_cast<std::size_t>(count));
    TrafficCar::ReserveEffects(GetScene());
}

void TrafficGeneratorSimple::CreateOppositeCar() {
    TrafficCar* trafficCar = CreateCar();
    if (!trafficCar) return;
    // The settings hold magnitudes; the minus sign makes the car oncoming.
    const float speed = -GetRandom().Range(_settings->MinSpeed(), _settings->MaxSpeed());
    const float startDistance =
        _playerMovementController->TravelledDistance() + _settings->SpawnDistanceOffsetFromPlayer();
    trafficCar->Initialize(*_level, TrafficCarInfo(startDistance, speed));
    // The level's start has passed already: this car drives from the moment it appears.
    trafficCar->SetIsMoving(true);
}

TrafficCar* TrafficGeneratorSimple::CreateCar() {
    const auto& prefabs = _trafficController->TrafficCarPrefabs();
    const int prefabIndex = GetRandom().Range(0, static_cast<int>(prefabs.size()));
    const engine::Template& prefab = *prefabs[static_cast<std::size_t>(prefabIndex)];
    engine::GameObject& carObject = GetScene().Pool(prefab).Take(&GetTransform(), true);
    auto* trafficCar = carObject.GetComponent<TrafficCar>();
    if (!trafficCar) {
        engine::Log::Error("Traffic car template '" + prefab.Name() +
                           "' builds no TrafficCar on its root; the object is removed. Put a TrafficCar on the root "
                           "of every traffic car template.");
        // Destroyed here because it was not recorded yet, so the controller could not clear it
        // away.
        GetScene().Destroy(&carObject);
        return nullptr;
    }
    _trafficController->AddCreatedTraffic(*trafficCar);
    return trafficCar;
}

// Update returns at its first test until this runs, so time spent before the start does not count
// towards the first delay.
void TrafficGeneratorSimple::Level_OnLevelStarted() { _isGenerationAvailable = true; }
