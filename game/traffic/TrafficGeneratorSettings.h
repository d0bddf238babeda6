#pragma once
// The traffic of the levels from a given level index on: how the rows of same-direction cars are
// laid out and how the oncoming cars come.

#include <vector>

#include "engine/scene/Authoring.h"
#include "game/traffic/OppositTrafficGenerationInfo.h"
#include "game/traffic/TrafficGenerationInfo.h"

class TrafficGeneratorSettings {
    template <class, class> friend struct engine::Authoring;

public:
    /// Lowest stored level index (0-based, unwrapped) from which this asset applies.
    [[nodiscard]] int StartLevel() const { return _startLevel; }
    [[nodiscard]] int MinCarsInChunkCount() const { return _minCarsInChunkCount; }
    /// Inclusive; not below MinCarsInChunkCount.
    [[nodiscard]] int MaxCarsInChunkCount() const { return _maxCarsInChunkCount; }
    /// Weighted distances from one row to the next; not empty, every distance > 0.
    [[nodiscard]] const std::vector<TrafficGenerationInfo>& SameTrafficInfos() const { return _sameTrafficInfos; }
    /// Weighted delays between oncoming cars; not empty.
    [[nodiscard]] const std::vector<OppositTrafficGenerationInfo>& OppositTraffic() const { return _oppositTraffic; }
    [[nodiscard]] float MinBetweenCarsInChunkDistance() const { return _minBetweenCarsInChunkDistance; }
    [[nodiscard]] float MaxBetweenCarsInChunkDistance() const { return _maxBetweenCarsInChunkDistance; }
    /// Speed of every same-direction car (units per second).
    [[nodiscard]] float TrafficSameDirectionSpeed() const { return _trafficSameDirectionSpeed; }
    /// How far ahead of the player oncoming cars appear (path distance).
    [[nodiscard]] float SpawnDistanceOffsetFromPlayer() const { return _spawnDistanceOffsetFromPlayer; }
    /// Authored only; the generator does not read it.
    [[nodiscard]] float MinSpawnDelay() const { return _minSpawnDelay; }
    /// Authored only; the generator does not read it.
    [[nodiscard]] float MaxSpawnDelay() const { return _maxSpawnDelay; }
    /// Slowest oncoming car (speed magnitude).
    [[nodiscard]] float MinSpeed() const { return _minSpeed; }
    /// Fastest oncoming car (speed magnitude).
    [[nodiscard]] float MaxSpeed() const { return _maxSpeed; }

private:
    int _startLevel = 0;
    int _minCarsInChunkCount = 1;
    int _maxCarsInChunkCount = 4;
    std::vector<TrafficGenerationInfo> _sameTrafficInfos;
    std::vector<OppositTrafficGenerationInfo> _oppositTraffic;
    float _minBetweenCarsInChunkDistance = 5.0f;
    float _maxBetweenCarsInChunkDistance = 15.0f;
    float _trafficSameDirectionSpeed = 20.0f;
    float _spawnDistanceOffsetFromPlayer = 0.0f;
    float _minSpawnDelay = 4.0f;
    float _maxSpawnDelay = 8.0f;
    float _minSpeed = 10.0f;
    float _maxSpeed = 20.0f;
};
