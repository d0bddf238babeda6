/*
 * Checks that a pooled template instance behaves like a newly built object each time it is taken.
 * Reserve builds idle instances, Take wakes one, and Destroy followed by a step returns it to the
 * pool, reset to the state its recipe gave it. Recorders log the callbacks, and the tests compare
 * them along with identity, poses, references and idle counts. The exceptions are covered too:
 * instances destroyed with an ancestor, and teardown of the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "support/LifecycleRecorder.h"

using namespace engine;

namespace {

using Calls = std::vector<std::string>;

class InstanceRecorder : public testing_support::LifecycleRecorder {
public:
    using LifecycleRecorder::LifecycleRecorder;

    /// Wired by the recipe, like an authored reference between objects of one template.
    Ref<GameObject> part;
};

constexpr float kPoolStep = 1.0f / 60.0f;

class TemplatePoolTest : public ::testing::Test {
protected:
    // Empties the vector in place, so the recorders go on logging into the same object.
    Calls TakeCalls() { return std::exchange(calls, {}); }

    // Declared before the scene so that it is destroyed after it: tearing down the scene still
    // logs here.
    Calls calls;
    Scene scene;
    Template car{"car", [this](Scene& s) -> GameObject& {
                     GameObject& root = s.CreateObject("car");
                     auto& recorder = root.AddComponent<InstanceRecorder>("car", calls);
                     GameObject& part = s.CreateObject("part", &root.GetTransform());
                     part.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
                     part.AddComponent<InstanceRecorder>("part", calls);
                     // Set while the recipe runs, which is what lets it survive reuse, unlike a
                     // reference taken later.
                     recorder.part = part;
                     return root;
                 }};
};

TEST_F(TemplatePoolTest, ReservedInstancesWaitSwitchedOffAndOutOfSearches) {
    scene.Pool(car).Reserve(2);
    EXPECT_EQ(scene.Pool(car).IdleCount(), 2u);
    EXPECT_TRUE(TakeCalls().empty()) << "nothing wakes while idle";
    EXPECT_EQ(scene.Find("car"), nullptr);
    // The search finds nothing although two instances with two recorders each exist.
    EXPECT_EQ(scene.FindComponent<InstanceRecorder>(), nullptr);

    GameObject& taken = scene.Pool(car).Take();
    EXPECT_EQ(TakeCalls(), (Calls{"car.Awake", "car.OnEnable", "part.Awake", "part.OnEnable"}));
    EXPECT_EQ(scene.Find("car"), &taken);
    EXPECT_EQ(scene.Pool(car).IdleCount(), 1u);
}

TEST_F(TemplatePoolTest, AReusedInstanceStartsAsANewOneAfterWhatWasBuiltMeanwhile) {
    GameObject& first = scene.Pool(car).Take();
    auto* recorder = first.GetComponent<InstanceRecorder>();
    GameObject& part = *recorder->part;
    // Taken during the use, to contrast with recorder->part, which the recipe set.
    const Ref<GameObject> heldDuringUse = first;
    // What a use may change: a pose, an active flag, an enabled flag.
    part.GetTransform().SetLocalPosition({5.0f, 5.0f, 5.0f});
    first.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    part.SetActive(false);
    recorder->SetEnabled(false);
    scene.Step(kPoolStep);
    // Created between the first and second use, so the update order at the end shows which of the
    // two counts.
    scene.CreateObject("other").AddComponent<InstanceRecorder>("other", calls);
    scene.Destroy(&first);
    TakeCalls();
    scene.Step(kPoolStep);
    EXPECT_EQ(TakeCalls(), (Calls{"other.Start", "other.Update", "car.OnDestroy", "part.OnDestroy"}))
        << "torn down at the frame's end like any destroyed object (both were switched off already)";
    EXPECT_FALSE(heldDuringUse) << "references taken during a use end with it";
    EXPECT_EQ(scene.Pool(car).IdleCount(), 1u);

    GameObject& again = scene.Pool(car).Take();
    // Must be the same object, or the checks on part and recorder would say nothing about reuse.
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(recorder->part.Get(), &part) << "references the template wired stay";
    EXPECT_TRUE(part.ActiveSelf());
    EXPECT_TRUE(recorder->Enabled());
    EXPECT_EQ(part.GetTransform().LocalPosition(), Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(again.GetTransform().Position(), Vector3(0.0f));
    EXPECT_EQ(TakeCalls(), (Calls{"car.Awake", "car.OnEnable", "part.Awake", "part.OnEnable"}));
    scene.Step(kPoolStep);
    // "other" started a step earlier, so it just updates here, ahead of the reused instance's two
    // recorders.
    EXPECT_EQ(TakeCalls(), (Calls{"car.Start", "part.Start", "other.Update", "car.Update", "part.Update"}))
        << "started again, and updated after what was created before it was taken";
}

TEST_F(TemplatePoolTest, DestroyedInstancesGoBackAtTheFrameEndAfterOnDisableAndOnDestroy) {
    GameObject& instance = scene.Pool(car).Take();
    scene.Step(kPoolStep);
    TakeCalls();
    scene.Destroy(&instance);
    EXPECT_TRUE(instance.IsDestroyPending());
    scene.Step(kPoolStep);
    EXPECT_EQ(TakeCalls(), (Calls{"car.Update", "part.Update", "car.OnDisable", "part.OnDisable", "car.OnDestroy",
                                  "part.OnDestroy"}))
        << "still updated in the frame of the destroy";
    // The object can still be asked after its destruction because the pool kept it, with the
    // pending mark cleared.
    EXPECT_FALSE(instance.IsDestroyPending());
    EXPECT_EQ(scene.Find("car"), nullptr);
}

TEST_F(TemplatePoolTest, AnInstanceDestroyedWithItsAncestorGoesWithIt) {
    GameObject& parent = scene.CreateObject("parent");
    GameObject& instance = scene.Pool(car).Take(&parent.GetTransform());
    // Marked before its parent and in its own right, yet the parent's destruction decides: the
    // instance does not return to the pool.
    scene.Destroy(&instance);
    scene.Destroy(&parent);
    scene.Step(kPoolStep);
    EXPECT_EQ(scene.Pool(car).IdleCount(), 0u);
    EXPECT_EQ(scene.ObjectCount(), 0u) << "freed, not kept for reuse";
    TakeCalls();
    scene.Pool(car).Take();
    EXPECT_EQ(TakeCalls(), (Calls{"car.Awake", "car.OnEnable", "part.Awake", "part.OnEnable"})) << "a new one";
}

TEST_F(TemplatePoolTest, AReusedBodyStartsAtRest) {
    Template crate("crate", [](Scene& s) -> GameObject& {
        GameObject& root = s.CreateObject("crate");
        root.AddComponent<Rigidbody>();
        root.AddComponent<BoxCollider>();
        return root;
    });
    GameObject& first = scene.Pool(crate).Take();
    for (int i = 0; i < 10; ++i) scene.Step(kPoolStep);
    // Asserted, because a body that never gained speed would pass the check for rest without any
    // reset.
    ASSERT_LT(first.GetComponent<Rigidbody>()->Velocity().y, 0.0f) << "falling";
    scene.Destroy(&first);
    scene.Step(kPoolStep);

    GameObject& again = scene.Pool(crate).Take();
    // A newly built body would be at rest anyway, so the test means something only for the same
    // object.
    ASSERT_EQ(&again, &first);
    EXPECT_EQ(again.GetComponent<Rigidbody>()->Velocity(), Vector3(0.0f));
    EXPECT_EQ(again.GetComponent<Rigidbody>()->AngularVelocity(), Vector3(0.0f));
}

TEST(TemplatePoolTeardown, TheSceneTearsDownTakenInstancesAndFreesIdleOnesWithoutWakingThem) {
    // Outside the block, so it can be read after the scene is gone.
    Calls calls;
    {
        Scene scene;
        // Declared after the scene and so destroyed before it: the pool is torn down once its
        // template no longer exists.
        Template car("car", [&calls](Scene& s) -> GameObject& {
            GameObject& root = s.CreateObject("car");
            root.AddComponent<InstanceRecorder>("car", calls);
            return root;
        });
        scene.Pool(car).Reserve(2);
        GameObject& used = scene.Pool(car).Take();
        scene.Destroy(&used);
        scene.Step(kPoolStep);
        // Leaves one instance in use and one idle. Waking the idle one during teardown would add
        // calls to the log.
        scene.Pool(car).Take();
        calls.clear();
    }
    EXPECT_EQ(calls, (Calls{"car.OnDisable", "car.OnDestroy"})) << "only the instance in use";
}

}  // namespace
