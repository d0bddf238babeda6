#include "game/traffic/TrafficController.h"

#include <algorithm>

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

void TrafficController::ReserveCreatedTraffic(std::size_t count) { _createdTraffic.reserve(_createdTraffic.size() + count); }

void TrafficController::RetireTrafficOutOfPlay(float playerDistance) {
    // Oncoming cars drive towards the road's start: past the player and past every car the
    // player knocked away (whose chain reaction still blows up what runs into it), they meet
    // nothing any more. One pass drops the cars that are gone and finds the last meeting.
    float lastMeeting = playerDistance;
    std::erase_if(_createdTraffic, [&lastMeeting](const engine::Ref<TrafficCar>& trafficCar) {
        if (!trafficCar) return true;
        if (trafficCar->WasHitByPlayer()) lastMeeting = std::min(lastMeeting, trafficCar->TravelledDistance());
        return false;
    });
    // Every car left is alive: a destroyed one goes at the end of the frame.
    for (const engine::Ref<TrafficCar>& trafficCar : _createdTraffic) {
        if (trafficCar->HasLeftRoad() || trafficCar->IsOncomingBehind(lastMeeting - kOutOfPlayMargin)) {
            GetScene().Destroy(&trafficCar->GetGameObject());
        }
    }
}

void TrafficController::Clear() {
    for (const engine::Ref<TrafficCar>& trafficCar : _createdTraffic) {
        // Overtaken cars were destroyed by the clearing controller already.
        if (trafficCar) GetScene().Destroy(&trafficCar->GetGameObject());
    }
    if (_trafficGenerator) _trafficGenerator->Stop();
    _createdTraffic.clear();
}
