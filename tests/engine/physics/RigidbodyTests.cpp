/*
 * Pushes rigid bodies and replays whole simulations to check that impulses act about the centre of
 * mass and that motion repeats bit for bit. The parameterised test builds one body through the
 * fixture, steps, pushes it and compares velocity and spin before and after a further step. The
 * determinism tests call free functions that build their own scene, drive it with scripted moves
 * and return the resulting values as raw bits, so two runs are compared with plain vector
 * equality.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "PhysicsFixture.h"
#include "support/NamedCases.h"

using namespace engine;
using namespace engine::testing;

namespace {

using testing_support::PrintTo;

// One push: where the collider sits, where the impulse lands relative to it, and the spin axis
// that must result.
struct ImpulseCase {
    const char* name;
    Vector3 colliderCenter;
    // Added on top of the start position and the collider centre, so zero means a push straight
    // through the centre of mass.
    Vector3 pointFromCenterOfMass;
    bool startsKinematic;  // released right before the push, as a car that has just been hit
    // Of unit length when not zero, since the test takes its dot product with a normalised spin.
    Vector3 spinAxis;      // zero: no spin
};

class ImpulseTest : public PhysicsTest, public ::testing::WithParamInterface<ImpulseCase> {};

TEST_P(ImpulseTest, SpinsOnlyWhenPushedOffCentre) {
    const ImpulseCase& c = GetParam();
    const Vector3 start{0.0f, 5.0f, 0.0f};
    Rigidbody& body = Body("crate", start, c.startsKinematic);
    body.SetMass(2.0f);
    // Without gravity the push is all that moves the body, so its next position follows from the
    // velocity alone.
    body.SetUseGravity(false);
    body.GetGameObject().AddComponent<BoxCollider>().SetCenter(c.colliderCenter);
    StepFrames(1);

    // Matters to the case that starts kinematic: release and push follow each other with no step
    // between.
    body.SetKinematic(false);
    const Vector3 impulse{0.0f, 0.0f, 2.0f};
    // For the offset collider the point is (0, 5, 0) + (0, 1, 0) + 0 = (0, 6, 0), one unit above
    // the object's origin, and still no spin may result.
    body.AddForceAtPosition(impulse, start + c.colliderCenter + c.pointFromCenterOfMass, ForceMode::Impulse);

    const Vector3 velocity = body.Velocity();
    EXPECT_NEAR(velocity.z, 1.0f, 1e-5f) << "impulse / mass, wherever it is applied";
    const Vector3 spin = body.AngularVelocity();
    if (c.spinAxis == Vectors::Zero) {
        EXPECT_LT(glm::length(spin), 1e-4f);
        StepFrames(1);
        // At velocity 1 along z, one frame moves the object 1/60, about 0.0167.
        EXPECT_LT(glm::length(body.GetTransform().Position() - (start + velocity * FrameTime)), 1e-4f)
            << "the object moves with its centre of mass";
        EXPECT_LT(Angle(body.GetTransform().Rotation(), IdentityRotation()), 1e-3f);
    } else {
        // Asserted rather than expected, because the direction of a near-zero spin means nothing
        // once normalised.
        ASSERT_GT(glm::length(spin), 1.0f);
        // 0.999 is the cosine of about 2.6 degrees, the largest tilt accepted.
        EXPECT_GT(glm::dot(glm::normalize(spin), c.spinAxis), 0.999f);
        StepFrames(1);
        const Quaternion turned = body.GetTransform().Rotation();
        EXPECT_GT(glm::dot(glm::normalize(glm::axis(turned)), c.spinAxis), 0.999f) << "the transform turns with it";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ImpulseTest,
    ::testing::Values(ImpulseCase{"AtTheCentre", Vectors::Zero, Vectors::Zero, false, Vectors::Zero},
                      // (1, 0, 0) x (0, 0, 2) = (0, -2, 0)
                      ImpulseCase{"BesideTheCentre", Vectors::Zero, {1.0f, 0.0f, 0.0f}, false, {0.0f, -1.0f, 0.0f}},
                      // The centre of mass sits at the collider, not at the object's origin.
                      ImpulseCase{"ThroughAnOffsetCollider", {0.0f, 1.0f, 0.0f}, Vectors::Zero, false, Vectors::Zero},
                      // (0, 0.5, 0) x (0, 0, 2) = (1, 0, 0)
                      ImpulseCase{"AboveTheCentreJustReleased", Vectors::Zero, {0.0f, 0.5f, 0.0f}, true, {1.0f, 0.0f, 0.0f}}),
    testing_support::CaseName{});

/// Crates dropped in a heap, one pushed off-centre, a kinematic sweeper ploughing through;
/// returns the bits of every crate pose after every frame.
std::vector<std::uint32_t> SimulateHeap() {
    Scene scene;
    scene.CreateObject("ground").AddComponent<BoxCollider>(Vector3{20.0f, 1.0f, 20.0f});
    std::vector<Rigidbody*> crates;
    for (int i = 0; i < 4; ++i) {
        GameObject& crate = scene.CreateObject("crate");
        crate.GetTransform().SetLocalPosition({0.3f * static_cast<float>(i), 1.5f + 1.1f * static_cast<float>(i), 0.0f});
        // Crate 3 starts at yaw 17 * 3 = 51 degrees, the rotation the final check measures from.
        crate.GetTransform().SetLocalRotation(Euler(0.0f, 17.0f * static_cast<float>(i), 5.0f));
        crate.AddComponent<BoxCollider>();
        crates.push_back(&crate.AddComponent<Rigidbody>());
    }
    GameObject& sweeper = scene.CreateObject("sweeper");
    sweeper.AddComponent<BoxCollider>(Vector3{0.5f, 2.0f, 0.5f});
    sweeper.AddComponent<Rigidbody>().SetKinematic(true);

    std::vector<std::uint32_t> bits;
    for (int frame = 0; frame < 240; ++frame) {
        // A fixed world point, 0.1 beside the place where crate 3 started, (0.9, 4.8, 0).
        if (frame == 60) crates[3]->AddForceAtPosition({0.0f, 0.0f, 3.0f}, {0.8f, 4.8f, 0.0f});
        // Moves from x = -4 to -4 + 0.04 * 239 = 5.56 over the run.
        sweeper.GetTransform().SetPosition({-4.0f + 0.04f * static_cast<float>(frame), 1.5f, 0.2f});
        scene.Step(1.0f / 60.0f);
        for (const Rigidbody* crate : crates) {
            const Vector3 p = crate->GetTransform().Position();
            const Quaternion r = crate->GetTransform().Rotation();
            // Bits, because comparing floats would take 0.0 and -0.0 as equal. Each frame adds 4 *
            // 7 = 28 entries: entry 100 is frame 3, crate 2, p.z.
            for (float value : {p.x, p.y, p.z, r.x, r.y, r.z, r.w}) bits.push_back(std::bit_cast<std::uint32_t>(value));
        }
    }
    // Two heaps that never moved would match as well, so the run must prove it did something.
    EXPECT_GT(Angle(crates[3]->GetTransform().Rotation(), Euler(0.0f, 51.0f, 5.0f)), 10.0f) << "the heap did move";
    return bits;
}

TEST(PhysicsDeterminism, SameScenarioGivesBitIdenticalPoses) {
    const std::vector<std::uint32_t> first = SimulateHeap();
    const std::vector<std::uint32_t> second = SimulateHeap();
    EXPECT_EQ(first, second);
}

/// A kinematic car driven along an arc at uneven frame times (a short frame has no substep, a long
/// one three), then released at frame 20 and pushed; returns the bits of its velocities when
/// released and of its pose after every frame. A far-away dynamic body, when asked for, is
/// something the car could meet, so its moves are never put off.
std::vector<std::uint32_t> SimulateReleasedCar(bool withDynamicBodyFarAway) {
    Scene scene;
    if (withDynamicBodyFarAway) {
        GameObject& far = scene.CreateObject("far");
        far.GetTransform().SetLocalPosition({1000.0f, 0.0f, 0.0f});
        far.AddComponent<BoxCollider>();
        far.AddComponent<Rigidbody>().SetUseGravity(false);
    }
    GameObject& car = scene.CreateObject("car");
    car.AddComponent<BoxCollider>(Vector3{1.8f, 1.4f, 4.0f});
    Rigidbody& body = car.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);

    // Five times used in turn, so frame 20, the release, gets 1/60 again.
    constexpr float kFrameTimes[] = {1.0f / 60.0f, 1.0f / 200.0f, 1.0f / 120.0f, 1.0f / 40.0f, 1.0f / 60.0f};
    std::vector<std::uint32_t> bits;
    const auto keep = [&bits](const Vector3& v) {
        for (float value : {v.x, v.y, v.z}) bits.push_back(std::bit_cast<std::uint32_t>(value));
    };
    for (int frame = 0; frame < 40; ++frame) {
        // Three degrees a frame: the last driven pose, frame 19, is at 57 degrees, x = 10 *
        // sin(57) = 8.39 and z = 28.5.
        const float angle = 3.0f * static_cast<float>(frame);
        if (frame < 20) {
            car.GetTransform().SetPositionAndRotation({10.0f * std::sin(glm::radians(angle)), 0.0f, 0.5f * angle},
                                                      Euler(0.0f, angle, 0.0f));
        } else if (frame == 20) {
            body.SetKinematic(false);
            // Read before the push changes them, so these six values show what the driven frames
            // alone left in the body.
            keep(body.Velocity());
            keep(body.AngularVelocity());
            // Half a unit to the side, so the push gives spin as well as speed.
            body.AddForceAtPosition({0.0f, 0.0f, 2.0f}, car.GetTransform().Position() + Vector3{0.5f, 0.0f, 0.0f});
        }
        scene.Step(kFrameTimes[frame % std::size(kFrameTimes)]);
        keep(car.GetTransform().Position());
        const Quaternion r = car.GetTransform().Rotation();
        for (float value : {r.x, r.y, r.z, r.w}) bits.push_back(std::bit_cast<std::uint32_t>(value));
    }
    return bits;
}

TEST(PhysicsDeterminism, KinematicMovesPutOffWhileNothingCanMeetThemLeaveTheSameMotion) {
    // The two runs differ just in the far body, so a mismatch means that postponing the moves
    // altered the result.
    EXPECT_EQ(SimulateReleasedCar(false), SimulateReleasedCar(true));
}

}  // namespace
