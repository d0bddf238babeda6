/*
 * Checks how traffic is generated for a level: the settings chosen for the stored level index, the
 * rows of same-direction cars laid out at once, the oncoming cars sent by delay after the level
 * starts, and how cars are retired, cleared and taken from pools again. Tests describe settings in
 * a plain struct, which the Authoring specialisations turn into real ones; the fixture's Generate
 * stores the index and settings before it asks the controller for traffic. Equal minimum and
 * maximum values take the randomness out of what a test measures. Weighted picking is tested alone
 * at the end, without a scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "bezier/path/RoadPathTestSupport.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/PrefsKeys.h"
#include "game/player/PlayerMovementController.h"
#include "game/traffic/ListExtentions.h"
#include "game/traffic/TrafficController.h"
#include "game/traffic/TrafficGeneratorSettings.h"
#include "game/traffic/TrafficGeneratorSimple.h"
#include "game/traffic/TrafficTestSupport.h"
#include "support/GameSceneTest.h"

namespace {

using engine::Vector3;
using namespace traffic_testing;

/// A generator settings asset; the pairs are (distance or delay, weight).
struct SettingsValues {
    // Lowest stored level index the entry applies to. Of the entries that apply, the last in the
    // list wins, whatever their start levels.
    int startLevel = 0;
    int minCars = 1;
    int maxCars = 4;
    // The distance is the gap left after a row, added to the one that follows each car.
    std::vector<std::pair<float, float>> rows{{30.0f, 1.0f}};
    std::vector<std::pair<float, float>> delays{{2.0f, 1.0f}};
    float minGap = 5.0f;
    float maxGap = 15.0f;
    float speed = 20.0f;
    float spawnOffset = 0.0f;
    // Range for oncoming cars, given as positive numbers; the car gets the negated speed and so
    // drives towards the player.
    float minSpeed = 10.0f;
    float maxSpeed = 20.0f;
};

}  // namespace

template <>
struct engine::Authoring<TrafficGenerationInfo, TrafficTestTag> {
    static TrafficGenerationInfo Make(float distance, float weight) {
        TrafficGenerationInfo info;
        info._distance = distance;
        info._weight = weight;
        return info;
    }
};

template <>
struct engine::Authoring<OppositTrafficGenerationInfo, TrafficTestTag> {
    static OppositTrafficGenerationInfo Make(float delay, float weight) {
        OppositTrafficGenerationInfo info;
        info._delay = delay;
        info._weight = weight;
        return info;
    }
};

// Builds on the two specialisations above, which have to stay ahead of it: an explicit
// specialisation must be declared before its first use.
template <>
struct engine::Authoring<TrafficGeneratorSettings, TrafficTestTag> {
    static std::shared_ptr<const TrafficGeneratorSettings> Make(const SettingsValues& values) {
        auto settings = std::make_shared<TrafficGeneratorSettings>();
        settings->_startLevel = values.startLevel;
        settings->_minCarsInChunkCount = values.minCars;
        settings->_maxCarsInChunkCount = values.maxCars;
        for (const auto& [distance, weight] : values.rows) {
            settings->_sameTrafficInfos.push_back(
                Authoring<TrafficGenerationInfo, TrafficTestTag>::Make(distance, weight));
        }
        for (const auto& [delay, weight] : values.delays) {
            settings->_oppositTraffic.push_back(
                Authoring<OppositTrafficGenerationInfo, TrafficTestTag>::Make(delay, weight));
        }
        settings->_minBetweenCarsInChunkDistance = values.minGap;
        settings->_maxBetweenCarsInChunkDistance = values.maxGap;
        settings->_trafficSameDirectionSpeed = values.speed;
        settings->_spawnDistanceOffsetFromPlayer = values.spawnOffset;
        settings->_minSpeed = values.minSpeed;
        settings->_maxSpeed = values.maxSpeed;
        return settings;
    }
};

template <>
struct engine::Authoring<TrafficController, TrafficTestTag> {
    static void Wire(TrafficController& controller, std::vector<const engine::Template*> prefabs,
                     TrafficGenerator& generator) {
        // The controller gets plain pointers to the prefabs, so their owner, here the fixture, has
        // to keep them for as long as cars are spawned.
        controller._trafficCarPrefabs = std::move(prefabs);
        controller._trafficGenerator = generator;
    }
};

template <>
struct engine::Authoring<TrafficGeneratorSimple, TrafficTestTag> {
    static void Settings(TrafficGeneratorSimple& generator, const std::vector<SettingsValues>& entries) {
        // Starts from an empty list, so each Generate in a test replaces the entries of the one
        // before.
        generator._generationSettings.clear();
        for (const SettingsValues& values : entries) {
            generator._generationSettings.push_back(Authoring<TrafficGeneratorSettings, TrafficTestTag>::Make(values));
        }
    }
};

namespace {

class TrafficGeneratorTest : public testing_support::GameSceneTest {
protected:
    // Members with initialisers, the car templates among them, are ready before this body runs,
    // and the scene comes from the base class, so both can be used here.
    TrafficGeneratorTest() {
        engine::Scene& scene = game.Scene();
        engine::GameObject& trafficObject = scene.CreateObject("traffic");
        // With this object away from the origin, a car position applied as local instead of world
        // would miss the expected place, since cars become its children.
        trafficObject.GetTransform().SetPosition(Vector3(10.0f, 0.0f, 30.0f));
        controller = &trafficObject.AddComponent<TrafficController>();
        generator = &trafficObject.AddComponent<TrafficGeneratorSimple>();
        engine::Authoring<TrafficController, TrafficTestTag>::Wire(*controller, {shortCar.get(), longCar.get()},
                                                                   *generator);

        engine::GameObject& playerObject = scene.CreateObject("player controller");
        playerController = &playerObject.AddComponent<PlayerController>();
        player = &playerObject.AddComponent<PlayerMovementController>();
    }

    /// A level on a long straight road, laid out for the stored level index `levelIndex`.
    Level& Generate(const std::vector<SettingsValues>& settings, float targetDistance, int levelIndex = 0) {
        Level& level = game.Scene().CreateObject("level").AddComponent<Level>();
        SharedAuthoring<Level>::LayRoad(level, MeshedRoad(road, {.roadWidth = kRoadWidth}), 20.0f, targetDistance);
        SharedAuthoring<Level>::Player(level, *playerController);
        game.Prefs().SetInt(PrefsKeys::LEVEL_INDEX, levelIndex);
        engine::Authoring<TrafficGeneratorSimple, TrafficTestTag>::Settings(*generator, settings);
        controller->GenerateTraffic(level);
        return level;
    }

    /// Tears the level down as the game does between attempts.
    void TearDownLevel(Level& level) {
        controller->Clear();
        game.Scene().Destroy(&level.GetGameObject());
        game.Step();
    }

    // Counts the controller's child objects and not its list, so cars that Clear dropped from the
    // list without removing them would still be seen.
    [[nodiscard]] std::size_t CarsInScene() const { return controller->GetTransform().Children().size(); }

    /// An object standing where the player hits `car`, just behind it on the road.
    engine::Transform& PlayerAt(const TrafficCar& car) {
        engine::Transform& hitter = game.Scene().CreateObject("hitter").GetTransform();
        // Oncoming cars face down the road, so a larger z is behind them; the hit pushes them on
        // towards the road's start.
        hitter.SetPosition(car.GetTransform().Position() + Vector3(0.0f, 0.0f, 3.0f));
        return hitter;
    }

    // The declaration order matters: the templates below are built from these models as members
    // are initialised.
    const CarModel shortModel{"short", 3.0f};
    const CarModel longModel{"long", 6.0f};
    const std::shared_ptr<const engine::Template> shortCar = CarTemplate(shortModel);
    const std::shared_ptr<const engine::Template> longCar = CarTemplate(longModel);
    const std::shared_ptr<const bezier::RoadPath> road = StraightRoadPath(3000.0f);

    TrafficController* controller = nullptr;
    TrafficGeneratorSimple* generator = nullptr;
    PlayerController* playerController = nullptr;
    PlayerMovementController* player = nullptr;
};

TEST_F(TrafficGeneratorTest, SettingsAreChosenByTheStoredLevelIndex) {
    struct Case {
        std::vector<int> startLevels;  // entry i gives its cars speed 10 + i
        int levelIndex;
        int chosenEntry;
    };
    // The last entry shows that list order decides: at index 7 both settings, from 5 and from 0,
    // apply, and the later one is taken though it starts lower.
    const Case cases[] = {
        {{0, 3, 5}, 0, 0}, {{0, 3, 5}, 2, 0},  {{0, 3, 5}, 3, 1}, {{0, 3, 5}, 4, 1},
        {{0, 3, 5}, 5, 2}, {{0, 3, 5}, 12, 2}, {{5, 0}, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.levelIndex) + " of " + std::to_string(c.startLevels.size()) +
                     " entries");
        std::vector<SettingsValues> settings;
        for (std::size_t i = 0; i < c.startLevels.size(); ++i) {
            settings.push_back({.startLevel = c.startLevels[i], .speed = 10.0f + static_cast<float>(i)});
        }
        Level& level = Generate(settings, 400.0f, c.levelIndex);
        ASSERT_FALSE(controller->CreatedTraffic().empty());
        EXPECT_FLOAT_EQ(controller->CreatedTraffic().front()->Speed(), 10.0f + static_cast<float>(c.chosenEntry));
        TearDownLevel(level);
    }
}

TEST_F(TrafficGeneratorTest, WithoutApplicableSettingsThePreviousLevelsStayInForce) {
    const std::vector<SettingsValues> fromLevelThree{{.startLevel = 3, .speed = 17.0f}};

    // Index 1 lies before the only entry and nothing was in force earlier, so no car appears.
    Level& first = Generate(fromLevelThree, 400.0f, 1);
    EXPECT_TRUE(controller->CreatedTraffic().empty());
    TearDownLevel(first);

    Level& second = Generate(fromLevelThree, 400.0f, 3);
    ASSERT_FALSE(controller->CreatedTraffic().empty());
    TearDownLevel(second);

    // Generate rebuilds the entry list here, and again none applies at index 1; the speed of 17
    // comes from the settings kept since the second level.
    Level& third = Generate(fromLevelThree, 400.0f, 1);
    ASSERT_FALSE(controller->CreatedTraffic().empty());
    EXPECT_FLOAT_EQ(controller->CreatedTraffic().front()->Speed(), 17.0f);
    TearDownLevel(third);
}

TEST_F(TrafficGeneratorTest, RowsStandRearToFrontWithTheirGapsUntilOneHundredBeforeTheTarget) {
    const SettingsValues settings{
        .minCars = 2, .maxCars = 2, .rows = {{30.0f, 1.0f}}, .minGap = 5.0f, .maxGap = 5.0f, .speed = 14.0f};
    Level& level = Generate({settings}, 400.0f);
    const std::map<std::string, const CarModel*> models{{"short", &shortModel}, {"long", &longModel}};

    const auto& cars = controller->CreatedTraffic();
    ASSERT_FALSE(cars.empty());
    // The road's start at 20 plus 40 units kept free of cars.
    float cursor = 20.0f + 40.0f;
    std::size_t next = 0;
    // Tested once per row: a row that begins just before 300 is finished even if it runs past it.
    while (cursor < 400.0f - 100.0f) {
        for (int inRow = 0; inRow < 2; ++inRow, ++next) {
            ASSERT_LT(next, cars.size());
            const TrafficCar& car = *cars[next];
            const CarModel& model = *models.at(car.Name());
            EXPECT_NEAR(car.TravelledDistance() - model.Rear(), cursor, 1e-3f) << "car " << next;
            EXPECT_FLOAT_EQ(car.Speed(), 14.0f);
            EXPECT_EQ(car.GetTransform().Parent(), &controller->GetTransform());
            // The gap of 5 follows the row's last car too, so 35 units separate the slots of two
            // rows.
            cursor += model.SlotLength() + 5.0f;
        }
        cursor += 30.0f;
    }
    EXPECT_EQ(next, cars.size());

    game.Step(10);
    EXPECT_FALSE(cars.front()->IsMoving());
    level.OnLevelStarted.Raise();
    game.Step();
    for (const auto& car : cars) EXPECT_TRUE(car->IsMoving());
}

TEST_F(TrafficGeneratorTest, LayoutEndsWithoutSameDirectionCars) {
    struct Case {
        const char* name;
        SettingsValues settings;
        float targetDistance;
    };
    // In the first case rows would start at 60 and must start before 160 - 100 = 60, so none fits.
    // In the last case the cursor does not advance, and the layout has to give up instead of
    // looping forever.
    const Case cases[] = {
        {"road too short for a row", {}, 20.0f + 40.0f + 100.0f},
        {"empty rows move on by the row distance", {.minCars = 0, .maxCars = 0}, 1000.0f},
        {"empty rows that do not move on", {.minCars = 0, .maxCars = 0, .rows = {{0.0f, 1.0f}}}, 1000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level& level = Generate({c.settings}, c.targetDistance);
        EXPECT_TRUE(controller->CreatedTraffic().empty());
        TearDownLevel(level);
    }
}

TEST_F(TrafficGeneratorTest, OncomingCarsComeAheadOfThePlayerAfterTheDelayOnceTheLevelStarts) {
    const SettingsValues settings{.delays = {{1.0f, 1.0f}}, .spawnOffset = 50.0f, .minSpeed = 15.0f, .maxSpeed = 15.0f};
    Level& level = Generate({settings}, 150.0f);  // too short for same-direction rows
    player->SetTravelledDistance(100.0f);
    // Two seconds, twice the delay, with no car: the countdown has to wait for the start.
    game.Step(120);
    EXPECT_TRUE(controller->CreatedTraffic().empty());

    level.OnLevelStarted.Raise();
    const std::int64_t startFrame = game.Scene().GetTime().FrameCount();
    ASSERT_TRUE(game.StepUntil([&] { return !controller->CreatedTraffic().empty(); }, 120));
    // The frame after one second has been counted (give or take the rounding of the frame sum).
    const std::int64_t frames = game.Scene().GetTime().FrameCount() - startFrame;
    EXPECT_GE(frames, 61);
    EXPECT_LE(frames, 62);
    const TrafficCar& car = *controller->CreatedTraffic().front();
    EXPECT_FLOAT_EQ(car.Speed(), -15.0f);
    EXPECT_TRUE(car.IsMoving());
    // The player's 100 plus the offset of 50; the car has not moved yet in the frame it is sent.
    EXPECT_FLOAT_EQ(car.TravelledDistance(), 150.0f);
    EXPECT_TRUE(bezier::testing::Near(car.GetTransform().Position(), Vector3(-kRoadWidth * 0.5f, 0.0f, 150.0f), 1e-4f));

    // The delay runs on scaled time.
    game.Scene().GetTime().SetTimeScale(0.0f);
    game.Step(300);
    EXPECT_EQ(controller->CreatedTraffic().size(), 1u);
}

TEST_F(TrafficGeneratorTest, DelayOfNoTimeSendsACarEveryFrame) {
    Level& level = Generate({{.delays = {{0.0f, 1.0f}}}}, 150.0f);
    level.OnLevelStarted.Raise();
    // Three frames, three cars: a frame sends one car and no more, though no time has to pass
    // between them.
    game.Step(3);
    EXPECT_EQ(controller->CreatedTraffic().size(), 3u);
}

TEST_F(TrafficGeneratorTest, ClearDestroysTheCarsStillThereAndStopsTheOncomingOnes) {
    Level& level = Generate({{.delays = {{0.5f, 1.0f}}}}, 600.0f);
    level.OnLevelStarted.Raise();
    // Forty frames are about 0.67 seconds, past the delay of 0.5, so an oncoming car has joined
    // the rows.
    game.Step(40);
    // A copy, because Clear empties the controller's own list.
    const std::vector<engine::Ref<TrafficCar>> created = controller->CreatedTraffic();
    ASSERT_GE(created.size(), 3u);
    // Overtaken cars go before the teardown.
    game.Scene().Destroy(&created[0]->GetGameObject());
    game.Scene().Destroy(&created[2]->GetGameObject());
    game.Step();

    controller->Clear();
    EXPECT_TRUE(controller->CreatedTraffic().empty());
    // Two seconds, in which several more cars would have come had the sending gone on.
    game.Step(120);
    EXPECT_EQ(CarsInScene(), 0u);
    for (const auto& car : created) EXPECT_FALSE(car);
}

TEST_F(TrafficGeneratorTest, CarsOutOfPlayAreRetired) {
    const SettingsValues settings{.delays = {{1.0f, 1.0f}}, .spawnOffset = 50.0f, .minSpeed = 15.0f, .maxSpeed = 15.0f};
    Level& level = Generate({settings}, 150.0f);  // too short for same-direction rows
    player->SetTravelledDistance(1000.0f);
    level.OnLevelStarted.Raise();
    ASSERT_TRUE(game.StepUntil([&] { return controller->CreatedTraffic().size() == 1; }, 120));
    const engine::Ref<TrafficCar> passing = controller->CreatedTraffic().front();

    // Past the player it drives on while its volumes could still reach back, then goes.
    ASSERT_TRUE(game.StepUntil([&] { return !passing || passing->TravelledDistance() < 955.0f; }, 600));
    // The wait also ends if the car vanishes early; this tells the two endings apart.
    EXPECT_TRUE(passing);
    // Thirty frames at speed 15 are 7.5 units, so the car is retired between 955 and about 947,
    // which is 45 to 53 units behind the player at 1000.
    EXPECT_TRUE(game.StepUntil([&] { return !passing; }, 30));

    // A car the player knocked away blows up what runs into it: oncoming cars stay until they
    // are past it as well.
    const engine::Ref<TrafficCar> knocked = controller->CreatedTraffic().back();
    knocked->PlayerCollision(PlayerAt(*knocked));
    const float knockedAt = knocked->TravelledDistance();
    // New cars now appear at knockedAt + 250. Passing the player is no longer enough to retire
    // them: at knockedAt they are 200 units behind it and still have to be there.
    player->SetTravelledDistance(knockedAt + 200.0f);
    // Gone cars leave the list, so a new one shows as a new last entry.
    ASSERT_TRUE(game.StepUntil([&] { return controller->CreatedTraffic().back() != knocked; }, 120));
    const engine::Ref<TrafficCar> later = controller->CreatedTraffic().back();
    ASSERT_TRUE(game.StepUntil([&] { return !later || later->TravelledDistance() < knockedAt; }, 1200));
    EXPECT_TRUE(later);
    EXPECT_TRUE(game.StepUntil([&] { return !later; }, 300));
    // The knocked car itself stays, though it lies far behind the player.
    EXPECT_TRUE(knocked);

    // Off the start of the road, oncoming cars would pile up at its first point.
    TearDownLevel(level);
    Level& next = Generate({settings}, 150.0f);
    // Sent at 50, the car reaches the road's start after about 200 frames; it must go there, long
    // before it is as far behind the player as the first car was.
    player->SetTravelledDistance(0.0f);
    next.OnLevelStarted.Raise();
    ASSERT_TRUE(game.StepUntil([&] { return controller->CreatedTraffic().size() == 1; }, 120));
    const engine::Ref<TrafficCar> leaving = controller->CreatedTraffic().front();
    ASSERT_TRUE(game.StepUntil([&] { return !leaving || leaving->TravelledDistance() < 1.0f; }, 600));
    EXPECT_TRUE(leaving);
    EXPECT_TRUE(game.StepUntil([&] { return !leaving; }, 10));
}

TEST_F(TrafficGeneratorTest, ACarKnockedAwayComesBackFromItsPoolAsANewCar) {
    const SettingsValues settings{.delays = {{0.5f, 1.0f}}, .spawnOffset = 50.0f, .minSpeed = 15.0f, .maxSpeed = 15.0f};
    Level& level = Generate({settings}, 150.0f);
    player->SetTravelledDistance(1000.0f);
    level.OnLevelStarted.Raise();
    ASSERT_TRUE(game.StepUntil([&] { return controller->CreatedTraffic().size() == 1; }, 120));
    // A plain reference, because the test expects the same object back after the teardown.
    TrafficCar& car = *controller->CreatedTraffic().front();
    engine::GameObject& object = car.GetGameObject();
    const engine::Transform& clear = object.FindChild("clear")->GetTransform();
    // Taken on the car's first run, when it is already mirrored; a second mirroring would flip the
    // sign.
    const float oncomingClearZ = clear.LocalPosition().z;
    car.PlayerCollision(PlayerAt(car));
    game.Step(30);
    TearDownLevel(level);

    Level& next = Generate({settings}, 150.0f);
    next.OnLevelStarted.Raise();
    // Compares addresses, as only the object's identity tells a reused car from a new one.
    const auto carReused = [&] {
        const auto& created = controller->CreatedTraffic();
        return std::any_of(created.begin(), created.end(),
                           [&](const engine::Ref<TrafficCar>& each) { return each.Get() == &car; });
    };
    // At a car every half second, 600 frames allow for nearly twenty spawns; it may take several
    // until this car's model is drawn.
    ASSERT_TRUE(game.StepUntil(carReused, 600)) << "spawns take the cars of earlier levels again";
    EXPECT_FALSE(car.WasHitByPlayer());
    EXPECT_TRUE(car.IsMoving());
    EXPECT_LT(car.Speed(), 0.0f);
    EXPECT_TRUE(object.GetComponent<engine::Rigidbody>()->IsKinematic());
    EXPECT_TRUE(object.FindChild("colliders")->ActiveSelf());
    EXPECT_EQ(clear.LocalPosition().z, oncomingClearZ) << "mirrored once, as on a new oncoming car";
}

TEST(WeightedPickTest, DrawsInProportionToWeightAndFallsBackToTheFirst) {
    const std::vector<TrafficGenerationInfo> weighted{
        engine::Authoring<TrafficGenerationInfo, TrafficTestTag>::Make(10.0f, 1.0f),
        engine::Authoring<TrafficGenerationInfo, TrafficTestTag>::Make(20.0f, 0.0f),
        engine::Authoring<TrafficGenerationInfo, TrafficTestTag>::Make(30.0f, 3.0f),
    };
    engine::Random random(7);
    std::map<float, int> picks;
    constexpr int draws = 4000;
    for (int i = 0; i < draws; ++i) ++picks[GetRandomElementWithWeight(weighted, random).Distance()];
    EXPECT_EQ(picks[20.0f], 0);
    // Weight 1 out of 1 + 0 + 3 = 4 gives a quarter, about 1000 of 4000 draws; the tolerance of
    // 0.03 allows 120 either way.
    EXPECT_NEAR(static_cast<double>(picks[10.0f]) / draws, 0.25, 0.03);

    const std::vector<TrafficGenerationInfo> weightless{
        engine::Authoring<TrafficGenerationInfo, TrafficTestTag>::Make(10.0f, 0.0f),
        engine::Authoring<TrafficGenerationInfo, TrafficTestTag>::Make(20.0f, 0.0f),
    };
    // With a total weight of zero there is nothing to draw in proportion to, and the first entry
    // is returned each time.
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(GetRandomElementWithWeight(weightless, random).Distance(), 10.0f);
}

}  // namespace
