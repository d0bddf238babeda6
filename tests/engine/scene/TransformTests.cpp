/*
 * Checks that a transform's world position and change counters follow edits made elsewhere in its
 * hierarchy. The parameterised test builds a small chain, reads the leaf, applies the case's
 * change and reads the leaf again, comparing it with the position given in the case table. A
 * separate test covers the counters that chosen transforms keep for changes beneath them.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "support/NamedCases.h"

using namespace engine;

namespace {

using testing_support::PrintTo;

/// root > middle > leaf, and a second root to move the leaf under.
struct Chain {
    Transform& root;
    Transform& middle;
    Transform& leaf;
    Transform& otherRoot;
};

struct ChainChangeCase {
    const char* name;
    void (*change)(const Chain&);
    Vector3 leafAfter;  // where the leaf is in the world afterwards
};

class ChainChangeTest : public ::testing::TestWithParam<ChainChangeCase> {};

TEST_P(ChainChangeTest, ALeafReadBeforeSeesTheChangeAfterwards) {
    Scene scene;
    Transform& root = scene.CreateObject("root").GetTransform();
    Transform& middle = scene.CreateObject("middle", &root).GetTransform();
    Transform& leaf = scene.CreateObject("leaf", &middle).GetTransform();
    Transform& otherRoot = scene.CreateObject("otherRoot").GetTransform();
    middle.SetLocalPosition({0.0f, 0.0f, 1.0f});
    leaf.SetLocalPosition({1.0f, 0.0f, 0.0f});
    otherRoot.SetLocalPosition({0.0f, 5.0f, 0.0f});
    // The start is (0,0,1) + (1,0,0) = (1,0,1). This read has to come before the change: if a
    // world position kept from it were not refreshed, the checks below would see the old value.
    ASSERT_EQ(leaf.Position(), Vector3(1.0f, 0.0f, 1.0f));
    const std::uint32_t changesBefore = leaf.WorldChanges();

    GetParam().change({root, middle, leaf, otherRoot});

    const Vector3 after = leaf.Position();
    EXPECT_NEAR(after.x, GetParam().leafAfter.x, 1e-5f);
    EXPECT_NEAR(after.y, GetParam().leafAfter.y, 1e-5f);
    EXPECT_NEAR(after.z, GetParam().leafAfter.z, 1e-5f);
    EXPECT_NE(leaf.WorldChanges(), changesBefore) << "whoever mirrors the leaf must hear of it";
}

// Turning the middle 90 degrees about y takes the leaf's offset (1,0,0) to (0,0,-1), which cancels
// the middle's own (0,0,1). SetParent with false keeps the local position, so the leaf lands at
// (0,5,0) + (1,0,0) = (1,5,0) under otherRoot and at (1,0,0) without a parent.
INSTANTIATE_TEST_SUITE_P(
    Scene, ChainChangeTest,
    ::testing::Values(
        ChainChangeCase{"RootMoved", [](const Chain& c) { c.root.SetLocalPosition({0.0f, 2.0f, 0.0f}); },
                        {1.0f, 2.0f, 1.0f}},
        ChainChangeCase{"MiddleTurned", [](const Chain& c) { c.middle.SetLocalRotation(Euler(0.0f, 90.0f, 0.0f)); },
                        {0.0f, 0.0f, 0.0f}},
        ChainChangeCase{"RootScaled", [](const Chain& c) { c.root.SetLocalScale(Vector3(2.0f)); },
                        {2.0f, 0.0f, 2.0f}},
        ChainChangeCase{"MovedUnderAnotherRoot", [](const Chain& c) { c.leaf.SetParent(&c.otherRoot, false); },
                        {1.0f, 5.0f, 0.0f}},
        ChainChangeCase{"MiddleMovedUnderAnotherRoot",
                        [](const Chain& c) { c.middle.SetParent(&c.otherRoot, false); }, {1.0f, 5.0f, 1.0f}},
        ChainChangeCase{"MovedToTheTop", [](const Chain& c) { c.leaf.SetParent(nullptr, false); },
                        {1.0f, 0.0f, 0.0f}}),
    testing_support::CaseName{});

TEST(TransformChangesBelow, CountsUpToTheNearestCountingAncestorOnly) {
    Scene scene;
    Transform& outer = scene.CreateObject("outer").GetTransform();
    Transform& inner = scene.CreateObject("inner", &outer).GetTransform();
    Transform& part = scene.CreateObject("part", &inner).GetTransform();
    outer.SetCountsChangesBelow(true);
    inner.SetCountsChangesBelow(true);
    // Both readings are taken after counting is switched on, since the checks compare differences
    // and not absolute counts.
    const std::uint32_t outerBefore = outer.ChangesBelow();
    const std::uint32_t innerBefore = inner.ChangesBelow();

    part.SetLocalPosition({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(inner.ChangesBelow(), innerBefore + 1);
    EXPECT_EQ(outer.ChangesBelow(), outerBefore) << "the part belongs to the inner one";

    inner.SetLocalPosition({0.0f, 1.0f, 0.0f});
    outer.SetLocalPosition({0.0f, 0.0f, 1.0f});
    EXPECT_EQ(inner.ChangesBelow(), innerBefore + 1) << "a counting transform's own move is not below it";
    EXPECT_EQ(outer.ChangesBelow(), outerBefore);
}

}  // namespace
