// The bounce of bodies that run into a car defender, and the self-destruction of one-shot effects.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Authoring.h"
#include "game/presentation/CarDefender.h"
#include "game/presentation/ParticleSystemAutodestroyer.h"
#include "support/GameSceneTest.h"

namespace {

// The tag makes the Authoring specialization below this file's own; being in an unnamed namespace,
// it cannot clash with another test file's tag.
struct EffectsContent {};

}  // namespace

template <>
struct engine::Authoring<ParticleSystemAutodestroyer, EffectsContent> {
    static void Apply(ParticleSystemAutodestroyer& autodestroyer, float timer) { autodestroyer._timer = timer; }
};

namespace {

// A binary fraction, so 32 steps add up to exactly the 0.5 s of the timers below.
constexpr float kStep = 1.0f / 64.0f;

using Effects = testing_support::GameSceneTest;

TEST_F(Effects, CarDefenderBouncesTheBodyThatRunsIntoItStraightUp) {
    struct Case {
        const char* name;
        bool defenderOnTheMovingBody;
        float mass;
        float upwardSpeed;
    };
    // The defender gives an impulse, not a speed: 5 / mass 1 = 5, 5 / mass 2 = 2.5. In the last
    // case the wall has no rigidbody, and the defender's own body is not lifted either.
    const Case cases[] = {
        {"a body hits the defender", false, 1.0f, 5.0f},
        {"a heavier body gets the same impulse", false, 2.0f, 2.5f},
        {"a defender hitting a static wall has no body to push", true, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& wall = Scene().CreateObject("Wall");
        wall.AddComponent<engine::BoxCollider>();
        engine::GameObject& mover = Scene().CreateObject("Mover");
        mover.GetTransform().SetPosition({0.0f, 0.0f, -3.0f});
        engine::Rigidbody& body = mover.AddComponent<engine::Rigidbody>();
        body.SetMass(c.mass);
        body.SetUseGravity(false);
        mover.AddComponent<engine::BoxCollider>();
        (c.defenderOnTheMovingBody ? mover : wall).AddComponent<CarDefender>();
        game.Step(1, kStep);
        // At 10 units a second the 32 frames allowed below cover 5 units, more than the 3 between
        // the two centres. A forward speed under half of this marks the hit.
        body.SetVelocity({0.0f, 0.0f, 10.0f});

        // Read in the frame of the hit, before friction against the wall takes its share.
        ASSERT_TRUE(game.StepUntil([&] { return body.Velocity().z < 5.0f; }, 32, kStep)) << "the wall was hit";
        EXPECT_NEAR(body.Velocity().y, c.upwardSpeed, 0.01f);

        // The next case puts its pair in the same places, so this one has to be gone first.
        Scene().Destroy(&wall);
        Scene().Destroy(&mover);
        game.Step(1, kStep);
    }
}

TEST_F(Effects, AutodestroyerRemovesItsObjectAfterItsTimeOfScaledTime) {
    struct Case {
        float timer;
        float timeScale;
        int framesToGo;
    };
    // A frame adds 1/64 s times the time scale: 0.5 s takes 32 frames at full scale and 64 at
    // half. A timer of zero still needs one frame.
    for (const Case& c : {Case{0.0f, 1.0f, 1}, Case{0.5f, 1.0f, 32}, Case{0.5f, 0.5f, 64}}) {
        SCOPED_TRACE(testing::Message() << c.timer << " s at time scale " << c.timeScale);
        Scene().GetTime().SetTimeScale(c.timeScale);
        engine::Ref<engine::GameObject> effect = Scene().Construct([&](engine::Scene& scene) -> engine::GameObject& {
            engine::GameObject& built = scene.CreateObject("Explosion");
            engine::Authoring<ParticleSystemAutodestroyer, EffectsContent>::Apply(
                built.AddComponent<ParticleSystemAutodestroyer>(), c.timer);
            return built;
        });

        // All but the last frame; with a timer of zero that is no frame at all, and the object
        // must still be there right after its construction.
        game.Step(c.framesToGo - 1, kStep);
        EXPECT_TRUE(effect);
        game.Step(1, kStep);
        EXPECT_FALSE(effect);
    }
}

}  // namespace
