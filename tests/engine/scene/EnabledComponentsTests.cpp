/*
 * Checks the scene's list of switched-on components of one type against the ways a component can
 * come and go: its own switch, its object's active flag, destruction, pooling, and switching
 * itself off. The tests compare whole vectors, so order counts as much as membership.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class Marker final : public Component {};

/// Switches itself off again as soon as it is switched on.
class Reluctant final : public Component {
protected:
    // Runs while the component is still being switched on, so the switch-off is nested inside the
    // switch-on.
    void OnEnable() override { SetEnabled(false); }
};

using Markers = std::vector<Marker*>;

constexpr float kFrame = 1.0f / 60.0f;

TEST(EnabledComponentsTest, FollowsEverySwitchAndKeepsTheAttachOrder) {
    Scene scene;
    GameObject& holder = scene.CreateObject("holder");
    Marker& a = holder.AddComponent<Marker>();
    GameObject& b = scene.CreateObject("b");
    Marker& bMarker = b.AddComponent<Marker>();
    GameObject& c = scene.CreateObject("c", &holder.GetTransform());
    Marker& cMarker = c.AddComponent<Marker>();
    Marker& switchedOff = scene.CreateObject("off").AddComponent<Marker>();
    switchedOff.SetEnabled(false);

    // Asked for late: what is on already is listed.
    EXPECT_EQ(scene.EnabledComponents<Marker>(), (Markers{&a, &bMarker, &cMarker}));

    bMarker.SetEnabled(false);
    // Takes cMarker off the list too, since c is a child of holder.
    holder.SetActive(false);
    EXPECT_EQ(scene.EnabledComponents<Marker>(), Markers{});

    // Back in the order they were attached, not the order they came back in.
    holder.SetActive(true);
    switchedOff.SetEnabled(true);
    // Switched on last, yet expected second, where it was attached.
    bMarker.SetEnabled(true);
    Marker& late = scene.CreateObject("late").AddComponent<Marker>();
    EXPECT_EQ(scene.EnabledComponents<Marker>(), (Markers{&a, &bMarker, &cMarker, &switchedOff, &late}));

    // A destroyed object leaves at the frame's end, with its children.
    scene.Destroy(&holder);
    // Destroy only marks the object: a and cMarker stay listed until the step below ends.
    EXPECT_EQ(scene.EnabledComponents<Marker>().size(), 5u);
    scene.Step(kFrame);
    EXPECT_EQ(scene.EnabledComponents<Marker>(), (Markers{&bMarker, &switchedOff, &late}));
}

// Listing follows the use of a pooled instance, and its place in the order survives a return to
// the pool.
TEST(EnabledComponentsTest, PooledInstancesComeAndGoWithTheirUse) {
    Scene scene;
    const Template recipe{"car", [](Scene& s) -> GameObject& {
                              GameObject& root = s.CreateObject("car");
                              root.AddComponent<Marker>();
                              return root;
                          }};
    GameObject& first = scene.Pool(recipe).Take();
    GameObject& second = scene.Pool(recipe).Take();
    Marker* firstMarker = first.GetComponent<Marker>();
    Marker* secondMarker = second.GetComponent<Marker>();
    EXPECT_EQ(scene.EnabledComponents<Marker>(), (Markers{firstMarker, secondMarker}));

    scene.Destroy(&first);
    scene.Step(kFrame);
    EXPECT_EQ(scene.EnabledComponents<Marker>(), Markers{secondMarker}) << "an idle instance is switched off";
    // The same object comes back, so firstMarker is still valid. It is listed first again although
    // second has been in use for longer.
    EXPECT_EQ(&scene.Pool(recipe).Take(), &first);
    EXPECT_EQ(scene.EnabledComponents<Marker>(), (Markers{firstMarker, secondMarker}));
}

TEST(EnabledComponentsTest, AComponentThatSwitchesItselfOffIsNotListed) {
    Scene scene;
    // Asked before one exists, so the list is already in use when the component attaches and
    // switches itself off.
    EXPECT_TRUE(scene.EnabledComponents<Reluctant>().empty());
    Reluctant& reluctant = scene.CreateObject("reluctant").AddComponent<Reluctant>();
    EXPECT_FALSE(reluctant.Enabled());
    EXPECT_TRUE(scene.EnabledComponents<Reluctant>().empty());
}

}  // namespace
