#pragma once
// The generator in use: lays rows of same-direction cars along the whole road at set-up, and
// from the level's start sends oncoming cars from a distance ahead of the player after weighted
// random delays. The settings are chosen by the stored level index.

#include <memory>
#include <vector>

#include "engine/scene/Authoring.h"
#include "engine/scene/Ref.h"
#include "game/traffic/TrafficGenerator.h"

class Level;
class PlayerMovementController;
class TrafficCar;
class TrafficController;
class TrafficGeneratorSettings;

class TrafficGeneratorSimple : public TrafficGenerator {
    template <class, class>
    friend struct engine::Authoring;

public:
    /// Chooses the settings, lays the rows out from the start distance + 40 while the cursor is
    /// below the target distance − 100, arms the first oncoming delay and waits for the level's
    /// start. When no settings apply or there are no car templates it logs an error and the
    /// level gets no traffic at all.
    void GenerateTraffic(Level& level) override;

protected:
    /// While generation is available: retires the traffic out of play, counts the scaled time and
    /// sends an oncoming car when the delay is up.
    void Update() override;
    /// Ends the subscription to the level's start if the level outlives the generator.
    void OnDestroy() override;

private:
    /// The last settings entry, in list order, whose StartLevel is at most `levelIndex` (the
    /// stored, unwrapped index); the previous choice stays when none is.
    void ChooseSettings(int levelIndex);
    /// Rows of same-direction cars from the start distance + 40 on. Stops with an error when a
    /// row does not move the cursor on (an empty row with a row distance of 0 or less), so a bad
    /// table cannot keep the layout from ending.
    void LayOutSameDirectionTraffic();
    /// How many oncoming cars can be on the road at once: those sent while the slowest one
    /// drives from its spawn point to where it is retired behind a player standing still.
    [[nodiscard]] int OncomingCarsAtOnce() const;
    /// Builds, before the drive, the cars and effects the drive will take: oncoming cars of every
    /// template and the explosions, so that a spawn or a crash builds nothing.
    void ReserveOncomingCars();
    void CreateOppositeCar();
    /// A car from a uniformly chosen template, taken from the scene's pool of that template, under
    /// this object (keeping its template pose) and recorded in the controller's CreatedTraffic;
    /// null (with an error) when the template has no TrafficCar.
    TrafficCar* CreateCar();
    void Level_OnLevelStarted();

    std::vector<std::shared_ptr<const TrafficGeneratorSettings>> _generationSettings;
    std::shared_ptr<const TrafficGeneratorSettings> _settings;
    engine::Ref<Level> _level;
    engine::Ref<PlayerMovementController> _playerMovementController;
    engine::Ref<TrafficController> _trafficController;
    float _timeToGereateOpposite = 0.0f;
    float _currentTime = 0.0f;
};
