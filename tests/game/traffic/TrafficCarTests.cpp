/*
 * Drives traffic cars through a scene: where they stand in their lane, how they wait for the level
 * to start, brake, accelerate and fly off when hit, and which cars they blow up in turn. A test
 * lays a level on a path and puts cars on it; where they are to drive, it then raises the level's
 * start event, which the cars wait for. Time passes in frames of fixed length, so distances are
 * compared with speed times a number of frames.
 */
#include <gtest/gtest.h>

#include "bezier/path/RoadPathTestSupport.h"
#include "engine/physics/Collider.h"
#include "game/traffic/TrafficCarInfo.h"
#include "game/traffic/TrafficTestSupport.h"
#include "support/GameSceneTest.h"
#include "support/GameTestScene.h"

namespace {

using bezier::testing::Near;
using bezier::testing::SameRotation;
using engine::Vector3;
using namespace traffic_testing;

constexpr float kFrame = testing_support::GameTestScene::kFrame;

class TrafficCarTest : public testing_support::GameSceneTest {
protected:

    Level& MakeLevel(std::shared_ptr<const bezier::RoadPath> path) {
        Level& level = game.Scene().CreateObject("level").AddComponent<Level>();
        SharedAuthoring<Level>::LayRoad(level, MeshedRoad(std::move(path), {.roadWidth = kRoadWidth}), 20.0f, 500.0f);
        return level;
    }

    // `speed` carries the direction: above zero the car takes the lane along the path, at zero or
    // below the oncoming lane, facing back. The default model is 4 units long; the expected
    // numbers for the Clear volume and for the gap between two cars build on that.
    TrafficCar& MakeCar(Level& level, float startDistance, float speed, const CarModel& model = {"car", 4.0f}) {
        TrafficCar& car = *game.Scene().Instantiate(*CarTemplate(model)).GetComponent<TrafficCar>();
        car.Initialize(level, TrafficCarInfo(startDistance, speed));
        return car;
    }

    /// An object standing where the player would, `offset` from `car`.
    engine::Transform& PlayerAt(const TrafficCar& car, const Vector3& offset) {
        engine::Transform& player = game.Scene().CreateObject("player").GetTransform();
        player.SetPosition(car.GetTransform().Position() + offset);
        return player;
    }

    // Both signs are needed: physics must have taken over the body, and the normal volumes must be
    // off, so that a half-done knock does not pass.
    static bool IsKnockedAway(const TrafficCar& car) {
        return !Part<engine::Rigidbody>(car).IsKinematic() && !car.GetGameObject().FindChild("colliders")->ActiveSelf();
    }

};

TEST_F(TrafficCarTest, StandsUprightInTheLaneOfItsDirectionOnACurve) {
    const auto path =
        std::make_shared<const bezier::RoadPath>(bezier::testing::QuarterCircle(60.0f, 3, bezier::testing::Turn::Left));
    Level& level = MakeLevel(path);
    struct Case {
        const char* name;
        float speed;
        float side;    // +1 safe lane, -1 oncoming lane
        float facing;  // +1 nose along the path, -1 against it
        bool clearMirrored;
    };
    // Zero speed is the odd case: the car is placed and turned like an oncoming one, but its Clear
    // volume is not mirrored, which takes a speed below zero.
    const Case cases[] = {
        {"same direction", 12.0f, 1.0f, 1.0f, false},
        {"standing still", 0.0f, -1.0f, -1.0f, false},
        {"oncoming", -12.0f, -1.0f, -1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrafficCar& car = MakeCar(level, 40.0f, c.speed);
        const bezier::RoadSample sample = path->SampleAtDistance(40.0f);
        const engine::Transform& root = car.GetTransform();

        EXPECT_TRUE(Near(root.Position(), sample.point + sample.normal * (c.side * kRoadWidth * 0.5f), 1e-4f));
        EXPECT_TRUE(Near(root.Forward(), sample.direction * c.facing, 1e-4f));
        EXPECT_TRUE(Near(root.Up(), engine::Vectors::Up, 1e-4f));
        if (c.speed > 0.0f) {
            EXPECT_TRUE(SameRotation(root.Rotation(), sample.rotation * engine::Euler(0.0f, 0.0f, 90.0f)));
        }

        // Mirrored, the Clear volume stays behind the car as seen from the road.
        const float clearZ = Part<engine::Transform>(car, "colliders/clear").LocalPosition().z;
        // Half the length, 2, plus 1. Unmirrored, -3 along a nose pointing up the path lands 3
        // units back; an oncoming car's nose points down the path, so it takes +3 to land on that
        // same side.
        EXPECT_FLOAT_EQ(clearZ, (c.clearMirrored ? 1.0f : -1.0f) * (2.0f + 1.0f));
        EXPECT_FALSE(car.IsMoving());
    }
}

TEST_F(TrafficCarTest, DrivesFromTheLevelStartAndAnOncomingCarIsHeldAtThePathStart) {
    Level& level = MakeLevel(StraightRoadPath(1000.0f));
    TrafficCar& sameDirection = MakeCar(level, 100.0f, 12.0f);
    TrafficCar& oncoming = MakeCar(level, 2.0f, -12.0f);
    struct UpdateLog {
        void OnUpdated(float deltaTime) { deltaTimes.push_back(deltaTime); }
        std::vector<float> deltaTimes;
    } log;
    // The log is a local of this test while the car lives on in the scene, so the subscription has
    // to be removed before the test returns.
    sameDirection.OnUpdated.Subscribe<&UpdateLog::OnUpdated>(&log);

    game.Step(10);
    EXPECT_FLOAT_EQ(sameDirection.TravelledDistance(), 100.0f);
    EXPECT_TRUE(log.deltaTimes.empty());

    level.OnLevelStarted.Raise();
    game.Step(30);
    // At a sixtieth of a second per frame, 30 frames at speed 12 make 6 units, from 100 to 106.
    EXPECT_NEAR(sameDirection.TravelledDistance(), 100.0f + 12.0f * 30 * kFrame, 1e-3f);
    EXPECT_NEAR(sameDirection.GetTransform().Position().z, 100.0f + 12.0f * 30 * kFrame, 1e-3f);
    EXPECT_EQ(log.deltaTimes.size(), 30u);
    EXPECT_FLOAT_EQ(log.deltaTimes.back(), kFrame);

    // Travelled distance runs on below zero, 2 - 6 = -4, while the position is held at the path's
    // first point, in the oncoming lane.
    EXPECT_LT(oncoming.TravelledDistance(), 0.0f);
    EXPECT_TRUE(Near(oncoming.GetTransform().Position(), Vector3(-kRoadWidth * 0.5f, 0.0f, 0.0f), 1e-4f));
    sameDirection.OnUpdated.Unsubscribe<&UpdateLog::OnUpdated>(&log);
}

TEST_F(TrafficCarTest, BrakesOnceBackTwoUnitsAndStops) {
    Level& level = MakeLevel(StraightRoadPath(1000.0f));
    constexpr float speed = 10.0f;
    constexpr float duration = 0.5f;
    // The routine's last value may be one frame short of its target, plus one frame's advance.
    constexpr float step = 2.0f * kFrame / duration + speed * kFrame + 1e-3f;
    TrafficCar& car = MakeCar(level, 100.0f, speed);
    level.OnLevelStarted.Raise();

    car.Brake(duration);
    game.Step(15);
    // Half of the duration has passed, so one of the two units back is done. The tolerance comes
    // to about 0.23, 0.067 for a frame of the routine and 0.167 for a frame of driving, well under
    // the one unit between the two checks.
    EXPECT_NEAR(car.TravelledDistance(), 99.0f, step);
    EXPECT_TRUE(car.IsMoving());
    // With the 15 frames above this makes 31, one more than the 30 the brake lasts, so that the
    // routine has ended.
    game.Step(16);
    EXPECT_FALSE(car.IsMoving());
    const float stoppedAt = car.TravelledDistance();
    EXPECT_NEAR(stoppedAt, 98.0f, step);

    // Once braked, a car never brakes again, even after the first brake has ended.
    car.SetIsMoving(true);
    car.Brake(duration);
    game.Step(40);
    EXPECT_TRUE(car.IsMoving());
    // Forty frames at speed 10 are about 6.67 units forward; a second brake would have taken the
    // car back and stopped it instead.
    EXPECT_NEAR(car.TravelledDistance(), stoppedAt + speed * 40 * kFrame, 1e-3f);
}

TEST_F(TrafficCarTest, BrakeOfNoDurationStopsWithoutMovingBack) {
    Level& level = MakeLevel(StraightRoadPath(1000.0f));
    TrafficCar& car = MakeCar(level, 100.0f, 10.0f);
    level.OnLevelStarted.Raise();

    car.Brake(0.0f);
    EXPECT_FALSE(car.IsMoving());
    game.Step(5);
    EXPECT_FLOAT_EQ(car.TravelledDistance(), 100.0f);
}

TEST_F(TrafficCarTest, AcceleratesTenUnitsAheadAndCanAccelerateAgainAfterwards) {
    Level& level = MakeLevel(StraightRoadPath(1000.0f));
    constexpr float speed = 10.0f;
    constexpr float duration = 0.5f;
    TrafficCar& car = MakeCar(level, 100.0f, speed);
    level.OnLevelStarted.Raise();
    // Ends ten units on (or one frame of the routine short of it) plus the frame it ends in.
    auto expectTenUnitsOn = [&](float start) {
        // The centre is 10.17 units past the start, give or take 0.5. The car's own speed does not
        // add to the ten units while the routine runs, or half a second would bring it 15 units
        // on.
        EXPECT_NEAR(car.TravelledDistance(), start + 10.0f + speed * kFrame,
                    10.0f * kFrame / duration + speed * kFrame + 1e-3f);
    };

    car.Accelerate(duration);
    game.Step(15);
    car.Accelerate(duration);  // ignored: the first one still runs
    game.Step(16);
    expectTenUnitsOn(100.0f);
    EXPECT_TRUE(car.IsMoving());

    const float afterFirst = car.TravelledDistance();
    car.Accelerate(duration);
    game.Step(31);
    expectTenUnitsOn(afterFirst);
}

TEST_F(TrafficCarTest, HitIsKnockedAwayHorizontallyFromThePlayer) {
    Level& level = MakeLevel(StraightRoadPath(1000.0f));
    struct Case {
        const char* name;
        Vector3 playerOffset;
        Vector3 velocity;  // the car has mass 1, so this is the impulse
    };
    // The direction is the unit vector with its height dropped, not normalised again.
    const Case cases[] = {
        {"level with the car", Vector3(0.0f, 0.0f, -4.0f), Vector3(0.0f, 0.0f, 50.0f)},
        {"above the car", Vector3(0.0f, 3.0f, -4.0f), Vector3(0.0f, 0.0f, 40.0f)},
        {"below the car", Vector3(-4.0f, -3.0f, 0.0f), Vector3(40.0f, 0.0f, 0.0f)},
    };
    float distance = 100.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own car 50 units further on, so that an earlier one thrown forward
        // does not reach it in the single frame between cases.
        TrafficCar& car = MakeCar(level, distance += 50.0f, 10.0f);
        // The level has not started, so the car is set moving by hand; otherwise the check that
        // the hit stops it would prove nothing.
        car.SetIsMoving(true);

        car.PlayerCollision(PlayerAt(car, c.playerOffset));
        EXPECT_TRUE(IsKnockedAway(car));
        EXPECT_FALSE(car.IsMoving());
        // For a player 3 above and 4 behind, the unit vector to the car is (0, -0.6, 0.8); without
        // its height, times the impulse of 50, that leaves 40 along z.
        EXPECT_TRUE(Near(Part<engine::Rigidbody>(car).Velocity(), c.velocity, 1e-3f));
        game.Step();
    }
}

TEST_F(TrafficCarTest, HitsWithinOneSecondOfRealTimeAreIgnored) {
    Level& level = MakeLevel(StraightRoadPath(1000.0f));
    TrafficCar& car = MakeCar(level, 100.0f, 10.0f);
    game.Step();
    engine::Transform& player = PlayerAt(car, Vector3(0.0f, 0.0f, -4.0f));
    const engine::Rigidbody& body = Part<engine::Rigidbody>(car);

    // The first hit counts even in the first second after start-up.
    car.PlayerCollision(player);
    EXPECT_FLOAT_EQ(body.Velocity().z, 50.0f);

    // With time stopped the physics stands still, but the guard runs on real time.
    game.Scene().GetTime().SetTimeScale(0.0f);
    game.Step(30);
    car.PlayerCollision(player);
    EXPECT_FLOAT_EQ(body.Velocity().z, 50.0f);

    game.Step(60);
    // Ninety frames, 1.5 seconds, after the first hit; the second impulse of 50 adds to the
    // velocity that stopped time has preserved.
    car.PlayerCollision(player);
    EXPECT_FLOAT_EQ(body.Velocity().z, 100.0f);
}

TEST_F(TrafficCarTest, HitCarTumblesIntoTheCarAheadAndBlowsItUp) {
    Level& level = MakeLevel(StraightRoadPath(1000.0f));
    RegisterExplosionEffect(game.Scene());
    TrafficCar& hit = MakeCar(level, 100.0f, 10.0f);
    // Four units of car and 1.5 of free road between the two, which the hit car's speed of 50
    // crosses in about two frames.
    TrafficCar& ahead = MakeCar(level, 100.0f + 4.0f + 1.5f, 10.0f);
    game.Step();

    hit.PlayerCollision(PlayerAt(hit, Vector3(0.0f, 0.0f, -5.0f)));
    ASSERT_TRUE(game.StepUntil([&] { return IsKnockedAway(ahead); }, 30));

    EXPECT_GT(Part<engine::Rigidbody>(ahead).Velocity().y, 0.0f);
    const engine::GameObject* fire = game.Scene().Find("fire");
    ASSERT_TRUE(fire);
    EXPECT_TRUE(Near(fire->GetTransform().Position(), ahead.GetTransform().Position(), 1e-3f));
}

TEST_F(TrafficCarTest, OnlyACarThePlayerHitBlowsUpOthersWithItsBodyVolume) {
    Level& level = MakeLevel(StraightRoadPath(1000.0f));
    // How the source car got into its state: hit by the player, blown up by Explode, or left
    // alone. Only the first may pass the blast on.
    enum class Source { Hit, BlownUp, Untouched };
    struct Case {
        const char* name;
        Source source;
        const char* enteringVolume;
        bool effectAvailable;
        bool blowsUp;
    };
    // The effect resource is registered from the second case on (resources cannot be removed).
    const Case cases[] = {
        {"hit car, body volume, no effect resource", Source::Hit, "colliders/collision", false, true},
        {"hit car, body volume", Source::Hit, "colliders/collision", true, true},
        {"hit car, Clear volume", Source::Hit, "colliders/clear", true, false},
        {"hit car, collider without a kind", Source::Hit, "body", true, false},
        {"blown-up car: the chain stops there", Source::BlownUp, "colliders/collision", true, false},
        {"car nobody hit", Source::Untouched, "colliders/collision", true, false},
    };
    float distance = 50.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.effectAvailable) RegisterExplosionEffect(game.Scene());
        TrafficCar& source = MakeCar(level, distance += 20.0f, 10.0f);
        TrafficCar& other = MakeCar(level, distance += 20.0f, 10.0f);
        if (c.source == Source::Hit) source.PlayerCollision(PlayerAt(source, Vector3(0.0f, 0.0f, -4.0f)));
        if (c.source == Source::BlownUp) source.Explode();

        auto& volume = Part<engine::BoxCollider>(other, c.enteringVolume);
        // Called directly: the cars stand 20 units apart and do not touch, so what is tested is
        // the source's state and the volume handed in.
        Part<CollisionDetector>(source, "detector").OnTriggerEnter(volume);

        EXPECT_EQ(IsKnockedAway(other), c.blowsUp);
        if (c.blowsUp) {
            EXPECT_NEAR(Part<engine::Rigidbody>(other).Velocity().y, 10.0f, 1e-3f);
        }
        engine::GameObject* fire = game.Scene().Find("fire");
        EXPECT_EQ(fire != nullptr, c.blowsUp && c.effectAvailable);
        if (fire) {
            EXPECT_TRUE(Near(fire->GetTransform().Position(), volume.GetTransform().Position(), 1e-4f));
            EXPECT_FALSE(fire->GetTransform().Parent());
            // Removed so that the next case's search for a fire does not find this one.
            game.Scene().Destroy(fire);
        }
        game.Step();
    }
}

TEST_F(TrafficCarTest, CarDestroyedBeforeTheLevelStartsIsNotStarted) {
    Level& level = MakeLevel(StraightRoadPath(1000.0f));
    // The level may have listeners of its own, so the later count is compared with this one and
    // not with zero.
    const std::size_t listenersBefore = level.OnLevelStarted.Count();
    TrafficCar& car = MakeCar(level, 100.0f, 10.0f);
    game.Scene().Destroy(&car.GetGameObject());
    game.Step();

    EXPECT_EQ(level.OnLevelStarted.Count(), listenersBefore);
    // Raised last: a handler left by the destroyed car would be called here.
    level.OnLevelStarted.Raise();
}

}  // namespace
