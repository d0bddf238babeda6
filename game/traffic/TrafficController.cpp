#include "game/traffic/TrafficController.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/TrafficGenerator.h"

void TrafficController::GenerateTraffic(Level& level) {
    if (!_trafficGenerator) {
        engine::Log::Error("TrafficController on '" + Name() +
                           "' has no traffic generator, so the level gets no traffic; give it one in its content.");
        return;
    }
    _trafficGenerator->GenerateTraffic(level);
}

void TrafficController::AddCreatedTraffic(TrafficCar& trafficCar) { _createdTraffic.emplace_back(trafficCar); }

void TrafficController::Clear() {
    for (const engine::Ref<TrafficCar>& trafficCar : _createdTraffic) {
        // Overtaken cars were destroyed by the clearing controller already.
        if (trafficCar) GetScene().Destroy(&trafficCar->GetGameObject());
    }
    if (_trafficGenerator) _trafficGenerator->Stop();
    _createdTraffic.clear();
}
