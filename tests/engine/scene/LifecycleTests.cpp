/*
 * Pins down the order of component callbacks and the moment at which destruction, activation and
 * reparenting take effect. Recorders append "<tag>.<callback>" to one shared log; a test acts on
 * the scene, steps it and compares the log with the exact expected sequence. Objects are marked by
 * Destroy and removed at the end of a step, so many checks come in pairs, before and after one.
 * Searches, reparenting, singletons and a scene without physics are covered as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/SingletonComponent.h"
#include "support/LifecycleRecorder.h"

using namespace engine;

namespace {

// Shared by the recorders of all scenes here. A global outlives each scene, which matters because
// teardown logs into it too.
std::vector<std::string> g_calls;

// Binds the recorder to the shared log, so a test passes just a tag.
class Recorder : public testing_support::LifecycleRecorder {
public:
    explicit Recorder(std::string tag) : LifecycleRecorder(std::move(tag), g_calls) {}
};

class LifecycleTest : public ::testing::Test {
protected:
    // The scene of the previous test logged its teardown after that test's last check, so
    // leftovers must go first.
    void SetUp() override { g_calls.clear(); }
    // Empties the log as it returns it, so each check sees just the calls since the one before.
    std::vector<std::string> TakeCalls() { return std::exchange(g_calls, {}); }

    Scene scene;
};

using Calls = std::vector<std::string>;

// The recipe adds the child's recorder before the root's, which lets the test tell hierarchy order
// (waking: root first) from creation order (Start and Update: child first).
TEST_F(LifecycleTest, TemplateWakesWholeTreeInHierarchyOrderAfterBuilding) {
    Template recipe("car", [](Scene& s) -> GameObject& {
        GameObject& root = s.CreateObject("root");
        GameObject& child = s.CreateObject("child", &root.GetTransform());
        child.AddComponent<Recorder>("child");
        // Lands in the log ahead of any Awake, which shows that nothing wakes while the recipe is
        // still running.
        g_calls.push_back("built child");
        root.AddComponent<Recorder>("root");
        GameObject& hidden = s.CreateObject("hidden", &root.GetTransform());
        hidden.AddComponent<Recorder>("hidden");
        // Switched off before the tree wakes, so this recorder must not log at all.
        hidden.SetActive(false);
        return root;
    });
    scene.Instantiate(recipe);
    EXPECT_EQ(TakeCalls(), (Calls{"built child", "root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));

    scene.Step(1.0f / 60);
    EXPECT_EQ(TakeCalls(), (Calls{"child.Start", "root.Start", "child.Update", "root.Update"}))
        << "Start and Update follow creation order";
}

TEST_F(LifecycleTest, DeactivationDisablesTheSubtreeAndReactivationEnablesWithoutSecondAwake) {
    GameObject& root = scene.CreateObject("root");
    GameObject& child = scene.CreateObject("child", &root.GetTransform());
    child.AddComponent<Recorder>("child");
    // Drops the Awake and OnEnable from attaching the component.
    TakeCalls();

    root.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    scene.Step(0.016f);
    EXPECT_EQ(TakeCalls(), (Calls{"child.OnDisable"})) << "no Start or Update while inactive";

    root.SetActive(true);
    scene.Step(0.016f);
    // Start was held back by the inactive step and comes now, after OnEnable; Awake does not
    // repeat.
    EXPECT_EQ(TakeCalls(), (Calls{"child.OnEnable", "child.Start", "child.Update"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWakesOnFirstActivation) {
    GameObject& object = scene.CreateObject("off");
    object.SetActive(false);
    object.AddComponent<Recorder>("late");
    EXPECT_TRUE(TakeCalls().empty());
    object.SetActive(true);
    EXPECT_EQ(TakeCalls(), (Calls{"late.Awake", "late.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabledOrUpdated) {
    GameObject& object = scene.CreateObject("object");
    Recorder& recorder = object.AddComponent<Recorder>("r");
    // Attaching has already run Awake and OnEnable, so this adds an OnDisable. Start waits for a
    // step and is therefore put off until the component is enabled again.
    recorder.SetEnabled(false);
    scene.Step(0.016f);
    EXPECT_EQ(TakeCalls(), (Calls{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    recorder.SetEnabled(true);
    scene.Step(0.016f);
    EXPECT_EQ(TakeCalls(), (Calls{"r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject& root = scene.CreateObject("root");
    root.AddComponent<Recorder>("root");
    GameObject& child = scene.CreateObject("child", &root.GetTransform());
    Recorder& childRecorder = child.AddComponent<Recorder>("child");
    Ref<Recorder> childRef = childRecorder;
    Ref<GameObject> rootRef = root;
    scene.Step(0.016f);
    TakeCalls();

    // The root alone is destroyed; the child has to follow through the hierarchy.
    scene.Destroy(&root);
    scene.Destroy(&root);  // a second destroy is harmless
    EXPECT_TRUE(rootRef) << "still present until the end of the frame";
    EXPECT_TRUE(childRef);
    EXPECT_TRUE(child.IsDestroyPending() || root.IsDestroyPending());

    scene.Step(0.016f);
    // One last Update each, then OnDisable for the whole tree, and after that OnDestroy for the
    // whole tree, parent before child in each pass.
    EXPECT_EQ(TakeCalls(),
              (Calls{"root.Update", "child.Update", "root.OnDisable", "child.OnDisable", "root.OnDestroy",
                     "child.OnDestroy"}));
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(childRef.Get(), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    // Null is accepted, here with the scene already empty.
    scene.Destroy(nullptr);
}

TEST_F(LifecycleTest, ChildMovedAwayBeforeTheEndOfFrameSurvivesItsOldParent) {
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = scene.CreateObject("child", &parent.GetTransform());
    Ref<GameObject> childRef = child;
    scene.Destroy(&parent);
    // What goes with the parent is settled at the end of the frame, not when Destroy is called, so
    // leaving in between saves the child.
    child.GetTransform().SetParent(nullptr);
    scene.Step(0.016f);
    EXPECT_TRUE(childRef);
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST(SceneTeardown, DisablesAndDestroysEverything) {
    // This test has no fixture, so it clears the log itself.
    g_calls.clear();
    {
        Scene own;
        own.CreateObject("a").AddComponent<Recorder>("a");
        // Drops the waking calls; what remains is logged when the scene is destroyed at the
        // closing brace.
        g_calls.clear();
    }
    EXPECT_EQ(g_calls, (Calls{"a.OnDisable", "a.OnDestroy"}));
}

// The tree is root with children a and b, and a1 under a. A breadth-first search would meet b
// before a1.
TEST_F(LifecycleTest, FindsComponentsOnSelfDescendantsDepthFirstAndAncestors) {
    GameObject& root = scene.CreateObject("root");
    GameObject& a = scene.CreateObject("a", &root.GetTransform());
    GameObject& a1 = scene.CreateObject("a1", &a.GetTransform());
    GameObject& b = scene.CreateObject("b", &root.GetTransform());
    Recorder& deep = a1.AddComponent<Recorder>("a1");
    Recorder& shallow = b.AddComponent<Recorder>("b");
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &deep) << "depth first, not breadth first";
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &shallow) << "inactive objects are skipped";
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &deep);
    // The upward search starts at the object itself, so a1 finds its own transform and not that of
    // a.
    EXPECT_EQ(a1.GetComponentInParent<Transform>(), &a1.GetTransform());
    b.AddComponent<Recorder>("b2");
    std::vector<Recorder*> all;
    root.GetComponentsInChildren(all, true);
    // Three: the one on a1, switched off through its parent, and two on b.
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(root.FindChild("a/a1"), &a1);
    // A bare name is found at any depth, while "a/a1" spells out the path.
    EXPECT_EQ(root.FindChild("a1"), &a1);
    EXPECT_EQ(scene.Find("b"), &b);
}

TEST_F(LifecycleTest, ParentingWithAndWithoutKeepingTheWorldPose) {
    GameObject& parent = scene.CreateObject("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetRotation(Euler(0, 90, 0));
    GameObject& kept = scene.CreateObject("kept");
    kept.GetTransform().SetPosition({0, 0, 5});
    // True keeps the world pose, so the position must still read (0, 0, 5) under a moved and
    // turned parent.
    kept.GetTransform().SetParent(&parent.GetTransform(), true);
    const Vector3 keptPosition = kept.GetTransform().Position();
    EXPECT_NEAR(keptPosition.x, 0, 1e-5);
    EXPECT_NEAR(keptPosition.z, 5, 1e-5);

    GameObject& moved = scene.CreateObject("moved");
    moved.GetTransform().SetLocalPosition({0, 0, 1});
    // False keeps the local values: (0, 0, 1) turned by yaw 90 is (1, 0, 0), plus the parent's
    // (10, 0, 0) gives x = 11.
    moved.GetTransform().SetParent(&parent.GetTransform(), false);
    const Vector3 movedPosition = moved.GetTransform().Position();
    EXPECT_NEAR(movedPosition.x, 11, 1e-5) << "yaw 90 turns local forward to world right";
    EXPECT_NEAR(movedPosition.z, 0, 1e-5);
    EXPECT_NEAR(Angle(moved.GetTransform().Rotation(), Euler(0, 90, 0)), 0, 1e-3);
}

class Hub : public SingletonComponent<Hub> {};

// One registration exists per singleton type, and the newest instance holds it. Losing that
// instance does not hand it back to an older one, even if that is still alive.
TEST_F(LifecycleTest, SingletonRegistersLatestAndCreatesOnDemandAfterDestroy) {
    GameObject& first = scene.CreateObject("first");
    Hub& hubA = first.AddComponent<Hub>();
    EXPECT_EQ(&Hub::Instance(), &hubA);
    Hub& hubB = scene.CreateObject("second").AddComponent<Hub>();
    EXPECT_EQ(&Hub::Instance(), &hubB) << "a later instance takes the registration";
    EXPECT_TRUE(hubA.IsActiveAndEnabled()) << "the earlier one is left alone";

    scene.Destroy(&hubB.GetGameObject());
    scene.Step(0.016f);
    // Counted after the step that removes hubB's object, so the growth by one below comes from
    // Instance() alone.
    const std::size_t before = scene.ObjectCount();
    Hub& created = Hub::Instance();
    EXPECT_NE(&created, &hubA) << "a destroyed registration is replaced by a fresh object";
    EXPECT_EQ(scene.ObjectCount(), before + 1);
    // Asking again must return the object just created, not make another.
    EXPECT_EQ(&Hub::Instance(), &created);
}

}  // namespace

// Goes through creating, reparenting, stepping and destroying with no physics to call on. The
// child leaves its parent first, so it is the one object left at the end.
TEST(ScenePhysicsTest, ASceneWithoutPhysicsBuildsReparentsStepsAndTearsDown) {
    Scene scene(1, ScenePhysics::None);
    EXPECT_EQ(scene.FindPhysics(), nullptr);
    GameObject& parent = scene.CreateObject("Parent");
    GameObject& child = scene.CreateObject("Child", &parent.GetTransform());
    child.AddComponent<Recorder>("child");
    child.GetTransform().SetParent(nullptr, true);
    scene.Step(1.0f / 60.0f);
    scene.Destroy(&parent);
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(scene.ObjectCount(), 1u);
}
