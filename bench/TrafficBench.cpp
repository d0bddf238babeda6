// The physics step with N of the game's traffic cars on the road, every one of them moving, and
// the player's trigger driving through them: mostly the trigger pass. The cost per car should not
// grow with the number of cars.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "authoring/ContentLibrary.h"
#include "authoring/PhysicsLayers.h"
#include "engine/content/ContentReport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kCarSpacing = 25.0f;  // along the road, in each lane: the standard level's density
constexpr float kLaneOffset = 2.0f;

const authoring::ContentLibrary& ShippedContent() {
    static const std::shared_ptr<const authoring::ContentLibrary> content = [] {
        engine::ContentReport report;
        return authoring::LoadContent(PL_SHIPPED_CONTENT_DIR, report);
    }();
    return *content;
}

struct TrafficScene {
    explicit TrafficScene(int cars) {
        authoring::ConfigurePhysicsLayers(scene.GetPhysics());
        const auto& templates = ShippedContent().TrafficCars();
        for (int i = 0; i < cars; ++i) {
            engine::GameObject& car = scene.Instantiate(*templates[static_cast<std::size_t>(i) % templates.size()]);
            const float lane = i % 2 == 0 ? kLaneOffset : -kLaneOffset;
            car.GetTransform().SetPosition(engine::Vector3(lane, 0.0f, static_cast<float>(i / 2) * kCarSpacing));
            this->cars.push_back(&car.GetTransform());
        }
        engine::GameObject& playerObject = scene.CreateObject("player");
        playerObject.AddComponent<engine::Rigidbody>().SetKinematic(true);
        engine::BoxCollider& trigger = playerObject.AddComponent<engine::BoxCollider>(engine::Vector3(2.0f, 1.5f, 4.5f));
        trigger.SetTrigger(true);
        trigger.SetLayer(authoring::LayerIndex(authoring::PhysicsLayer::PlayerCar));
        player = &playerObject.GetTransform();
        player->SetPosition(engine::Vector3(kLaneOffset, 0.0f, -10.0f));
        scene.Step(kFrameSeconds);
    }

    void Frame() {
        for (engine::Transform* car : cars) car->SetPosition(car->Position() + engine::Vector3(0.0f, 0.0f, 0.2f));
        player->SetPosition(player->Position() + engine::Vector3(0.0f, 0.0f, 0.5f));
        scene.Step(kFrameSeconds);
    }

    engine::Scene scene;
    std::vector<engine::Transform*> cars;
    engine::Transform* player = nullptr;
};

void BM_TriggerPassWithCars(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    ShippedContent();  // loaded before any scene exists
    TrafficScene traffic(cars);
    for (auto _ : state) traffic.Frame();
    state.counters["per_car"] = benchmark::Counter(static_cast<double>(state.iterations()) * cars,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_TriggerPassWithCars)->Arg(50)->Arg(200)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
