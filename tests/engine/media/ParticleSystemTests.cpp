/*
 * Runs particle effects for set stretches of time and checks how many particles are out, where
 * they are and what colour they have. Counts follow from rate times time, so the rates and
 * lifetimes are picked to give whole numbers. The last test runs whole scenes from a seed and
 * compares the results, to show that effects repeat exactly and keep their random draws apart from
 * the game's.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/media/ParticleSystem.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr float kParticleFrame = 1.0f / 60.0f;

void Seconds(Scene& scene, float seconds) {
    // Adding 0.5 rounds to the nearest frame; without it a quotient such as 29.9999 for half a
    // second would be cut to 29 frames.
    for (int frames = static_cast<int>(seconds / kParticleFrame + 0.5f); frames > 0; --frames) scene.Step(kParticleFrame);
}

ParticleSystemSettings Settings(float rate, float lifetime) {
    ParticleSystemSettings settings;
    settings.emissionRate = rate;
    settings.startLifetime = lifetime;
    // Far above what the tests emit, at most 100 particles, so the cap does not affect the counts.
    settings.maxParticles = 1000;
    return settings;
}

TEST(ParticleSystemTest, EmitsAtTheRateAndLosesParticlesAfterTheirLifetime) {
    Scene scene;
    ParticleSystemSettings settings = Settings(10.0f, 1.0f);
    settings.looping = false;
    settings.duration = 0.5f;
    ParticleSystem& effect = scene.CreateObject("Effect").AddComponent<ParticleSystem>(settings);

    Seconds(scene, 0.5f);
    EXPECT_EQ(effect.Particles().size(), 5u);
    EXPECT_FALSE(effect.IsEmitting()) << "a non-looping system stops emitting after its duration";
    // Now 1 s in, the oldest particle, out since about 0.1 s, has used 0.9 s of its 1 s, so all
    // five are still there although emission is over.
    Seconds(scene, 0.5f);
    EXPECT_EQ(effect.Particles().size(), 5u);
    EXPECT_TRUE(effect.IsAlive());

    Seconds(scene, 0.6f);  // the last one went out at 0.5 s
    EXPECT_TRUE(effect.Particles().empty());
    EXPECT_FALSE(effect.IsAlive());
}

TEST(ParticleSystemTest, LoopingSystemKeepsTheRateUntilStopped) {
    Scene scene;
    ParticleSystem& effect = scene.CreateObject("Wind").AddComponent<ParticleSystem>(Settings(30.0f, 10.0f));
    // 30 a second for 2 s gives 60. With a lifetime of 10 s none runs out during the test, so the
    // count changes through emission alone.
    Seconds(scene, 2.0f);
    EXPECT_EQ(effect.Particles().size(), 60u);

    effect.Stop();
    Seconds(scene, 1.0f);
    EXPECT_EQ(effect.Particles().size(), 60u) << "stopping leaves the particles already out";
    EXPECT_TRUE(effect.IsAlive());
}

TEST(ParticleSystemTest, ParticlesFlyInWorldSpaceAndKeepTheirStartColour) {
    Scene scene;
    ParticleSystemSettings settings = Settings(10.0f, 10.0f);
    // No spread leaves one straight path, so a position follows from age and speed alone.
    settings.coneAngle = 0.0f;
    settings.startSpeed = 2.0f;
    GameObject& emitter = scene.CreateObject("Emitter");
    emitter.GetTransform().SetPositionAndRotation({5.0f, 0.0f, 0.0f}, Euler(0.0f, 90.0f, 0.0f));  // facing +x
    ParticleSystem& effect = emitter.AddComponent<ParticleSystem>(settings);

    const Color clear{1.0f, 1.0f, 1.0f, 0.0f};
    const Color opaque{1.0f, 1.0f, 1.0f, 1.0f};
    effect.SetStartColor(clear);
    // At 10 a second, 0.1 s lets out exactly one particle, which gives one with the old colour and
    // place and then one with the new.
    Seconds(scene, 0.1f);
    ASSERT_EQ(effect.Particles().size(), 1u);
    effect.SetStartColor(opaque);
    emitter.GetTransform().SetPosition({-50.0f, 0.0f, 0.0f});
    Seconds(scene, 0.1f);

    ASSERT_EQ(effect.Particles().size(), 2u);
    // Told apart by age, so the test does not depend on the order in which the system stores its
    // particles.
    const Particle& first = effect.Particles()[0].age > effect.Particles()[1].age ? effect.Particles()[0]
                                                                                  : effect.Particles()[1];
    EXPECT_EQ(first.color, clear) << "a new start colour leaves particles already out as they were";
    EXPECT_NEAR(first.position.x, 5.0f + 2.0f * first.age, 1e-3f) << "the emitter's move does not carry it";
    EXPECT_NEAR(first.position.z, 0.0f, 1e-3f);
    const Particle& second = &first == &effect.Particles()[0] ? effect.Particles()[1] : effect.Particles()[0];
    EXPECT_EQ(second.color, opaque);
    EXPECT_NEAR(second.position.x, -50.0f + 2.0f * second.age, 1e-3f);
}

struct EffectRun {
    std::vector<Vector3> positions;
    float nextGameDraw;
};

EffectRun Simulate(std::uint64_t seed, float rate) {
    Scene scene(seed);
    ParticleSystemSettings settings = Settings(rate, 5.0f);
    // A wide cone makes the positions depend on the random draws; without spread, two seeds could
    // not be told apart.
    settings.coneAngle = 180.0f;
    ParticleSystem& effect = scene.CreateObject("Explosion").AddComponent<ParticleSystem>(settings);
    Seconds(scene, 0.5f);
    // Drawn after the effect has run: had emission used this generator, the value would depend on
    // how many particles went out.
    EffectRun run{{}, scene.GetRandom().Value()};
    for (const Particle& particle : effect.Particles()) run.positions.push_back(particle.position);
    return run;
}

TEST(ParticleSystemTest, SameSeedGivesTheSameParticlesAndEmissionLeavesTheGameDrawsAlone) {
    const EffectRun first = Simulate(7, 20.0f);
    const EffectRun again = Simulate(7, 20.0f);
    ASSERT_EQ(first.positions.size(), 10u);
    // Exact comparison of floats is right here, since both runs do the same arithmetic in the same
    // order.
    EXPECT_EQ(first.positions, again.positions);
    EXPECT_NE(first.positions, Simulate(8, 20.0f).positions);
    // Ten times the rate means about 100 particles instead of 10, yet the next draw has to be the
    // same number.
    EXPECT_EQ(first.nextGameDraw, Simulate(7, 200.0f).nextGameDraw)
        << "how much an effect emits must not shift the scene's random sequence";
}

}  // namespace
