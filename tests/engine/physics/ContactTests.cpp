/*
 * Moves boxes, triggers and bodies through whole frames of a scene and checks who is told of a
 * contact, in which frame and in what order. The fixture's helpers place the objects, StepFrames
 * advances the scene, and the log collects lines for comparison with expected text. The number at
 * the head of a line counts frames from the start of the test, so adding or dropping a step shifts
 * later expectations. Creation order matters too, as it decides which side is told first. Several
 * tests also read the outcome from where a crate comes to rest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"
#include "support/NamedCases.h"

using namespace engine;
using namespace engine::testing;

namespace {

using testing_support::PrintTo;

using Lines = std::vector<std::string>;

TEST_F(PhysicsTest, KinematicBodyThroughTriggerEntersAndExitsOnceOnEachSide) {
    Trigger("gate", Vectors::Zero);
    // Starting at -2.9 with steps of 0.25 keeps the hull from stopping exactly at a distance of 1,
    // where rounding would decide: it goes from -1.15 to -0.9 and later from 0.85 to 1.1.
    Rigidbody& mover = Body("mover", {-2.9f, 0.0f, 0.0f}, true);
    Box("hull", Vectors::Zero, Vectors::One, &mover.GetTransform());

    // Overlap while |x| < 1: from x = -0.9 (frame 8) until x = 1.1 (frame 16).
    for (int frame = 1; frame <= 24; ++frame) {
        mover.GetTransform().SetPosition({-2.9f + 0.25f * static_cast<float>(frame), 0.0f, 0.0f});
        StepFrames(1);
    }

    // A line names the frame, the listener, the event and the other collider. The mover was
    // created before the hull but is told after it: a body's object follows its collider. The gate
    // is told of the hull, not of the mover.
    EXPECT_EQ(log.lines, (Lines{"8 gate enters hull", "8 hull enters gate", "8 mover enters gate",
                                "16 gate exits hull", "16 hull exits gate", "16 mover exits gate"}))
        << "both sides, the body's object too, in creation order";
}

TEST_F(PhysicsTest, TurnedBoxesOverlapExactlyAtACorner) {
    Trigger("gate", Vectors::Zero);
    BoxCollider& visitor = Box("visitor", Vectors::Zero);
    visitor.GetTransform().SetLocalRotation(Euler(0.0f, 45.0f, 0.0f));
    // For unit boxes this is 0.5 + 0.707 = 1.207. The two positions below are 1.202 and 1.212, so
    // any tolerance above 5 mm in the overlap test would keep the second one in contact.
    const float cornerReach = 0.5f + 0.5f * std::sqrt(2.0f);  // gate face plus the visitor's half diagonal

    visitor.GetTransform().SetLocalPosition({cornerReach - 0.005f, 0.0f, 0.0f});
    StepFrames(1);
    visitor.GetTransform().SetLocalPosition({cornerReach + 0.005f, 0.0f, 0.0f});
    StepFrames(1);

    EXPECT_EQ(log.lines, (Lines{"1 gate enters visitor", "1 visitor enters gate", "2 gate exits visitor",
                                "2 visitor exits gate"}))
        << "a corner 5 mm in counts, 5 mm out does not";
}

enum class Ending { SwitchColliderOff, DeactivateObject, DestroyObject };

struct EndingCase {
    const char* name;
    Ending ending;
};

// PhysicsTest already brings the test base class, so the parameter comes through
// WithParamInterface; TestWithParam would bring that base in a second time.
class EndedContactTest : public PhysicsTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndedContactTest, EndsSilently) {
    Trigger("gate", Vectors::Zero);
    BoxCollider& visitor = Box("visitor", {0.5f, 0.0f, 0.0f});
    StepFrames(1);
    // The contact has to exist first, otherwise the silence afterwards would prove nothing.
    ASSERT_EQ(log.lines, (Lines{"1 gate enters visitor", "1 visitor enters gate"}));

    switch (GetParam().ending) {
        case Ending::SwitchColliderOff: visitor.SetEnabled(false); break;
        case Ending::DeactivateObject: visitor.GetGameObject().SetActive(false); break;
        // The visitor must not be touched after this case, so what follows looks at the log alone.
        case Ending::DestroyObject: scene.Destroy(&visitor.GetGameObject()); break;
    }
    // Three frames leave room for an exit that comes late.
    StepFrames(3);

    EXPECT_EQ(log.lines.size(), 2u) << "no exit for a collider that went away";
}

INSTANTIATE_TEST_SUITE_P(Physics, EndedContactTest,
                         ::testing::Values(EndingCase{"SwitchColliderOff", Ending::SwitchColliderOff},
                                           EndingCase{"DeactivateObject", Ending::DeactivateObject},
                                           EndingCase{"DestroyObject", Ending::DestroyObject}),
                         testing_support::CaseName{});

TEST_F(PhysicsTest, SwitchingBackOnWhileOverlappingEntersAfresh) {
    Trigger("gate", Vectors::Zero);
    BoxCollider& visitor = Box("visitor", {0.5f, 0.0f, 0.0f});
    StepFrames(1);
    visitor.SetEnabled(false);
    visitor.SetEnabled(true);  // off and on again between two frames
    StepFrames(1);
    visitor.SetEnabled(false);
    StepFrames(1);
    visitor.SetEnabled(true);
    StepFrames(1);

    // Frame 2 enters again with no exit before it, because the switch off and on ended the first
    // contact silently. Frame 3, with the visitor off, adds nothing, and frame 4 enters once more.
    EXPECT_EQ(log.lines, (Lines{"1 gate enters visitor", "1 visitor enters gate", "2 gate enters visitor",
                                "2 visitor enters gate", "4 gate enters visitor", "4 visitor enters gate"}));
}

TEST_F(PhysicsTest, AColliderReparentedUnderAnotherBodyBelongsToItFromTheNextStep) {
    Rigidbody& carrier = Body("carrier", Vectors::Zero, true);
    Box("sensor", Vectors::Zero, Vectors::One, &carrier.GetTransform()).SetTrigger(true);
    Rigidbody& trailer = Body("trailer", {0.5f, 0.0f, 0.0f}, true);
    BoxCollider& cargo = Box("cargo", Vectors::Zero, Vectors::One, &trailer.GetTransform());
    StepFrames(1);
    // Searched for instead of comparing the whole log, since the objects of both bodies and the
    // cargo are told as well and are not the point here.
    ASSERT_TRUE(std::find(log.lines.begin(), log.lines.end(), "1 sensor enters cargo") != log.lines.end());

    // On the carrier the cargo is part of the sensor's own body, which it never reports; back on
    // the trailer it is met afresh.
    cargo.GetTransform().SetParent(&carrier.GetTransform(), true);
    StepFrames(2);
    cargo.GetTransform().SetParent(&trailer.GetTransform(), true);
    StepFrames(1);

    // Frames 2 and 3 were spent on the carrier, so this is frame 4. A contact remembered from
    // frame 1 would count as still going on and leave this line out.
    EXPECT_TRUE(std::find(log.lines.begin(), log.lines.end(), "4 sensor enters cargo") != log.lines.end())
        << ::testing::PrintToString(log.lines);
}

/// A trigger two levels under a kinematic body: carrier (body) > arm > sensor (trigger).
struct Rig {
    Transform& carrier;
    Transform& arm;
    Transform& sensor;
};

struct InBodyMoveCase {
    const char* name;
    bool armIsBody;        // the arm carries a body of its own, which the sensor then belongs to
    Vector3 sensorStart;   // local to the arm
    // A plain function pointer, so the cases' lambdas cannot capture anything; what they move has
    // to reach them through the Rig.
    void (*move)(const Rig&);
};

class InBodyMoveTest : public PhysicsTest, public ::testing::WithParamInterface<InBodyMoveCase> {};

TEST_P(InBodyMoveTest, ReachesWhatItMovedInto) {
    const InBodyMoveCase& c = GetParam();
    Box("post", {3.0f, 0.0f, 0.0f});
    Rigidbody& carrier = Body("carrier", Vectors::Zero, true);
    GameObject& arm = scene.CreateObject("arm", &carrier.GetTransform());
    if (c.armIsBody) arm.AddComponent<Rigidbody>().SetKinematic(true);
    BoxCollider& sensor = Box("sensor", c.sensorStart, Vectors::One, &arm.GetTransform());
    sensor.SetTrigger(true);
    // Two quiet frames put everything in place and show that the sensor starts clear of the post.
    // What comes in frame 3 is then due to the move alone.
    StepFrames(2);
    ASSERT_TRUE(log.lines.empty()) << ::testing::PrintToString(log.lines);

    c.move({carrier.GetTransform(), arm.GetTransform(), sensor.GetTransform()});
    StepFrames(1);

    EXPECT_TRUE(std::find(log.lines.begin(), log.lines.end(), "3 sensor enters post") != log.lines.end())
        << ::testing::PrintToString(log.lines);
}

// The post's near face is at x = 2.5 and every case brings the sensor's centre to x = 3. Turning
// the arm by 90 degrees swings the sensor from z = 3 to x = 3. Scaling the carrier by 3 takes it
// from x = 1 to x = 3 and widens it to 3 units; before that it reached only to 1.5. In the last
// case the arm is the sensor's body, itself sitting inside another body.
INSTANTIATE_TEST_SUITE_P(
    Physics, InBodyMoveTest,
    ::testing::Values(
        InBodyMoveCase{"ItsOwnTransform", false, Vectors::Zero,
                       [](const Rig& rig) { rig.sensor.SetLocalPosition({3.0f, 0.0f, 0.0f}); }},
        InBodyMoveCase{"AnObjectInBetween", false, Vectors::Zero,
                       [](const Rig& rig) { rig.arm.SetLocalPosition({3.0f, 0.0f, 0.0f}); }},
        InBodyMoveCase{"TurnedInBetween", false, {0.0f, 0.0f, 3.0f},
                       [](const Rig& rig) { rig.arm.SetLocalRotation(Euler(0.0f, 90.0f, 0.0f)); }},
        InBodyMoveCase{"BodyScaled", false, {1.0f, 0.0f, 0.0f},
                       [](const Rig& rig) { rig.carrier.SetLocalScale(Vector3(3.0f)); }},
        InBodyMoveCase{"WithinABodyInsideABody", true, Vectors::Zero,
                       [](const Rig& rig) { rig.sensor.SetLocalPosition({3.0f, 0.0f, 0.0f}); }}),
    testing_support::CaseName{});

TEST_F(PhysicsTest, BodysTriggerThatGrewReachesWhatItGrewInto) {
    Box("post", {3.0f, 0.0f, 0.0f});
    Rigidbody& carrier = Body("carrier", Vectors::Zero, true);
    GameObject& arm = scene.CreateObject("arm", &carrier.GetTransform());
    BoxCollider& sensor = Box("sensor", Vectors::Zero, Vectors::One, &arm.GetTransform());
    sensor.SetTrigger(true);
    StepFrames(2);
    ASSERT_TRUE(log.lines.empty()) << ::testing::PrintToString(log.lines);

    // No transform changes here, just the shape: the sensor's reach grows from 0.5 to 3, past the
    // post's near face at 2.5.
    sensor.SetSize(Vector3(6.0f));
    StepFrames(1);

    EXPECT_TRUE(std::find(log.lines.begin(), log.lines.end(), "3 sensor enters post") != log.lines.end())
        << ::testing::PrintToString(log.lines);
}

TEST_F(PhysicsTest, TurnedBodyCarriesItsCollidersAlong) {
    BoxCollider& post = Box("post", {3.0f, 0.0f, 0.0f});
    Rigidbody& carrier = Body("carrier", Vectors::Zero, true);
    Box("sensor", {0.0f, 0.0f, 3.0f}, Vectors::One, &carrier.GetTransform()).SetTrigger(true);
    StepFrames(2);
    // The quarter turn swings the sensor from z = 3 to x = 3, onto the post, while the body's own
    // position stays the same.
    carrier.GetTransform().SetRotation(Euler(0.0f, 90.0f, 0.0f));
    StepFrames(1);
    // Far down the road, both together: still overlapping.
    carrier.GetTransform().SetPosition({0.0f, 0.0f, 40000.0f});
    // Both have to move before the same step. Their offset is then unchanged and frame 4 logs
    // nothing; a step in between would part them and log an exit.
    post.GetTransform().SetPosition({3.0f, 0.0f, 40000.0f});
    StepFrames(1);
    // Two units along z exceed the box width of 1, so the contact ends. Floats near 40000 are
    // about 0.004 apart, which is still fine enough for this.
    carrier.GetTransform().SetPosition({0.0f, 0.0f, 40002.0f});
    StepFrames(1);

    EXPECT_EQ(log.lines, (Lines{"3 post enters sensor", "3 sensor enters post", "3 carrier enters post",
                                "5 post exits sensor", "5 sensor exits post", "5 carrier exits post"}));
}

/// Switches off whatever collider enters its trigger; the rest of that object stays on.
class Bouncer : public Component {
public:
    void OnTriggerEnter(Collider& other) override { other.SetEnabled(false); }
};

TEST_F(PhysicsTest, ListenerSwitchingTheOtherColliderOffStopsItsDelivery) {
    // The gate is created first and so is told first, which lets the Bouncer act between the two
    // halves of a single contact.
    Trigger("gate", Vectors::Zero).GetGameObject().AddComponent<Bouncer>();
    Box("visitor", {0.5f, 0.0f, 0.0f});
    // The frames after the first show that neither an exit nor a second entry follows.
    StepFrames(3);

    EXPECT_EQ(log.lines, (Lines{"1 gate enters visitor"})) << "the visitor was off before its turn came";
}

TEST_F(PhysicsTest, CollidersOfABodySwitchedOffFollowTheirOwnTransforms) {
    Box("post", Vectors::Zero);
    Rigidbody& carrier = Body("carrier", Vectors::Zero, true);
    Box("sensor", Vectors::Zero, Vectors::One, &carrier.GetTransform()).SetTrigger(true);
    StepFrames(1);
    // The contact outlives its body: frame 2 logs nothing. When it ends in frame 3 the carrier is
    // no longer told, since its body is off, though the sensor still follows the carrier's
    // transform as its child.
    carrier.SetEnabled(false);
    StepFrames(1);
    carrier.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    StepFrames(1);

    EXPECT_EQ(log.lines, (Lines{"1 post enters sensor", "1 sensor enters post", "1 carrier enters post",
                                "3 post exits sensor", "3 sensor exits post"}))
        << "the overlap goes on without the body, and ends when the sensor moves away";
}

TEST_F(PhysicsTest, StaticBoxWhoseCentreMovedIsMetWhereItIsNow) {
    BoxCollider& ledge = Box("ledge", Vectors::Zero, {4.0f, 1.0f, 4.0f});
    // Now spans x from 18 to 22, well away from the crate's path, though the ledge's transform has
    // not moved.
    ledge.SetCenter({20.0f, 0.0f, 0.0f});
    Rigidbody& crate = Body("crate", {0.0f, 3.0f, 0.0f}, false);
    Box("shell", Vectors::Zero, Vectors::One, &crate.GetTransform());
    // Ten frames are a sixth of a second, in which the crate falls about 0.14 units, so it is
    // still well above the ledge when that comes back.
    StepFrames(10);
    ledge.SetCenter(Vectors::Zero);  // under the falling crate now
    StepFrames(50);

    // Ledge top at 0.5 plus half the crate's height gives 1.
    EXPECT_NEAR(crate.GetTransform().Position().y, 1.0f, 0.05f) << "resting on the ledge";
}

enum class GroundChange { SwitchedOffAndOnAgain, TriggerMadeSolid };

struct GroundCase {
    const char* name;
    GroundChange change;
};

class LateGroundTest : public PhysicsTest, public ::testing::WithParamInterface<GroundCase> {};

// Both ways leave the ground solid after a time when it was not. Being lost from the solid world
// in either one would let the crate drop through.
TEST_P(LateGroundTest, HoldsTheCrateOnceItIsSolidAgain) {
    BoxCollider& ground = Box("ground", Vectors::Zero, {10.0f, 1.0f, 10.0f});
    Rigidbody& crate = Body("crate", {0.0f, 3.0f, 0.0f}, false);
    Box("shell", Vectors::Zero, Vectors::One, &crate.GetTransform());
    if (GetParam().change == GroundChange::SwitchedOffAndOnAgain) {
        StepFrames(1);  // placed once, then out of the world and back
        ground.SetEnabled(false);
        StepFrames(1);
        ground.SetEnabled(true);
    } else {
        ground.SetTrigger(true);
        StepFrames(2);  // in the overlap world only, never placed as a solid
        ground.SetTrigger(false);
    }

    // At most two frames have passed, so the crate has hardly begun to fall. These 120 frames are
    // 2 s, enough for a fall of 0.64 s and for settling.
    StepFrames(120);

    EXPECT_NEAR(crate.GetTransform().Position().y, 1.0f, 0.05f) << "resting on the ground";
}

INSTANTIATE_TEST_SUITE_P(Physics, LateGroundTest,
                         ::testing::Values(GroundCase{"SwitchedOffAndOnAgain", GroundChange::SwitchedOffAndOnAgain},
                                           GroundCase{"TriggerMadeSolid", GroundChange::TriggerMadeSolid}),
                         testing_support::CaseName{});

TEST_F(PhysicsTest, FallingBodyHitsTheGroundOnce) {
    BoxCollider& ground = Box("ground", Vectors::Zero, {10.0f, 1.0f, 10.0f});
    Rigidbody& crate = Body("crate", {0.0f, 3.0f, 0.0f}, false);
    BoxCollider& shell = Box("shell", Vectors::Zero, Vectors::One, &crate.GetTransform());

    StepFrames(180);

    // A 2-unit fall takes sqrt(2 h / g) = 0.639 s, i.e. it lands during frame 39. Shell and crate
    // hear it through the body's compound; the ground hears it with the body. The settling bounce
    // that follows is no second hit.
    EXPECT_EQ(log.lines, (Lines{"39 ground hits shell", "39 shell hits ground", "39 crate hits ground"}));
    ASSERT_EQ(log.collisions.size(), 3u);
    // Entries follow the order of the lines above: [0] is what the ground was told, so it
    // describes the shell and its body, and [1] is what the shell was told, so it describes the
    // ground, which has no body.
    const Collision& onGround = log.collisions[0].collision;
    EXPECT_EQ(onGround.collider, &shell);
    EXPECT_EQ(onGround.rigidbody, &crate);
    EXPECT_NEAR(onGround.relativeVelocity.y, -6.26f, 0.3f) << "fell 2 units: sqrt(2 g h)";
    EXPECT_NEAR(onGround.point.y, 0.5f, 0.05f);
    const Collision& onShell = log.collisions[1].collision;
    EXPECT_EQ(onShell.collider, &ground);
    EXPECT_EQ(onShell.rigidbody, nullptr);
    // The velocity is the other side's as seen from the listener, so the signs are opposite: the
    // ground sees the crate come down at -6.26, the shell sees the ground come up at +6.26.
    EXPECT_NEAR(onShell.relativeVelocity.y, 6.26f, 0.3f);

    EXPECT_NEAR(crate.GetTransform().Position().y, 1.0f, 0.05f) << "resting on the ground";
}

TEST_F(PhysicsTest, KinematicBodyDrivenFromAfarIntoACrateAtRestPushesIt) {
    // Far from the crate the sweeper's broadphase search is skipped; the crate, at rest, does not
    // move its own entry, so only the sweeper's search can find their pair.
    Box("ground", Vectors::Zero, {60.0f, 1.0f, 10.0f});
    Rigidbody& crate = Body("crate", {0.0f, 1.0f, 0.0f}, false);
    Box("shell", Vectors::Zero, Vectors::One, &crate.GetTransform());
    // At y = 1.2 the blade spans 0.7 to 1.7. It clears the ground, whose top is at 0.5, and still
    // meets the crate, which spans 0.5 to 1.5.
    Rigidbody& sweeper = Body("sweeper", {-25.0f, 1.2f, 0.0f}, true);
    Box("blade", Vectors::Zero, {0.5f, 1.0f, 3.0f}, &sweeper.GetTransform());
    StepFrames(60);
    // Clearing the lines does not restart the frame count, so the 122nd frame of the drive is
    // logged as 182.
    log.lines.clear();  // the crate settling on the ground

    // 150 frames at 0.2 take the sweeper from -25 to 5, with its front at 5.25, so a crate pushed
    // ahead of it ends well beyond the 3 asked for below.
    for (int frame = 0; frame < 150; ++frame) {
        sweeper.GetTransform().SetPosition(sweeper.GetTransform().Position() + Vector3{0.2f, 0.0f, 0.0f});
        StepFrames(1);
    }

    EXPECT_GT(crate.GetTransform().Position().x, 3.0f) << "pushed ahead of the sweeper";
    // Must stop the test when it fails, as the next check steps four entries into the list. Later
    // hits may follow while the crate is pushed, so just the first four are compared.
    ASSERT_GE(log.lines.size(), 4u);
    EXPECT_EQ(Lines(log.lines.begin(), log.lines.begin() + 4),
              (Lines{"182 shell hits blade", "182 crate hits blade", "182 blade hits shell", "182 sweeper hits shell"}))
        << "met when the blade reaches the shell: 24.25 units at 0.2 a frame";
}

TEST_F(PhysicsTest, CrateDroppedAfterOnlyKinematicBodiesMovedMeetsTheGroundThatIsThereNow) {
    // While nothing dynamic is in the world its steps keep up only the static colliders' bounds;
    // switching statics and kinematic bodies on and off reorders Bullet's objects meanwhile.
    GameObject& oldGround = Box("old ground", Vectors::Zero, {10.0f, 1.0f, 10.0f}).GetGameObject();
    // At z = 8 the cars are clear of the grounds, which end at z = 5, so they take part without
    // touching them.
    Rigidbody& carA = Body("car a", {-3.0f, 0.0f, 8.0f}, true);
    Box("shell a", Vectors::Zero, Vectors::One, &carA.GetTransform());
    Rigidbody& carB = Body("car b", {3.0f, 0.0f, 8.0f}, true);
    Box("shell b", Vectors::Zero, Vectors::One, &carB.GetTransform());
    StepFrames(3);
    carA.GetGameObject().SetActive(false);
    Box("new ground", {0.0f, -2.0f, 0.0f}, {10.0f, 1.0f, 10.0f});
    StepFrames(3);
    oldGround.SetActive(false);
    // A kinematic move after the old ground has gone, so the steps that follow have work to do
    // while nothing dynamic is there.
    carB.GetTransform().SetPosition({3.0f, 0.0f, 9.0f});
    StepFrames(3);
    carB.GetGameObject().SetActive(false);
    StepFrames(3);

    // At y = 1 the crate starts just where it would rest on the old ground, so leftover bounds or
    // contacts of that ground would hold it up here. The new ground's top is at -1.5, which gives
    // a resting height of -1.
    Rigidbody& crate = Body("crate", {0.0f, 1.0f, 0.0f}, false);
    Box("shell", Vectors::Zero, Vectors::One, &crate.GetTransform());
    StepFrames(90);

    EXPECT_NEAR(crate.GetTransform().Position().y, -1.0f, 0.05f) << "resting on the new ground";
}

struct LayerCase {
    const char* name;
    bool trigger;
};

class LayerTest : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerTest, LayersThatDoNotMeetProduceNoContacts) {
    scene.GetPhysics().SetLayerCollision(1, 2, false);
    // The crate starts at rest height on this floor, so it would touch at once if their layers
    // met.
    BoxCollider& floor = Box("floor", Vectors::Zero, {10.0f, 1.0f, 10.0f});
    floor.SetLayer(1);
    floor.SetTrigger(GetParam().trigger);
    Rigidbody& crate = Body("crate", {0.0f, 1.0f, 0.0f}, false);
    Box("shell", Vectors::Zero, Vectors::One, &crate.GetTransform()).SetLayer(2);

    // One second of free fall is about 4.9 units, which takes the crate right through the floor
    // and out below it.
    StepFrames(60);

    // In the trigger case the crate would fall in any event, so there this empty log is the real
    // check; in the solid case the height below counts as well.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_LT(crate.GetTransform().Position().y, -1.0f) << "fell through";
}

INSTANTIATE_TEST_SUITE_P(Physics, LayerTest, ::testing::Values(LayerCase{"Solid", false}, LayerCase{"Trigger", true}),
                         testing_support::CaseName{});

}  // namespace
