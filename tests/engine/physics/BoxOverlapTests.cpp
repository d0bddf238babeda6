#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Math.h"
#include "engine/physics/BoxOverlap.h"
#include "engine/physics/BulletMath.h"
#include "support/NamedCases.h"

using namespace engine;

namespace {

using testing_support::PrintTo;

struct OverlapCase {
    const char* name;
    Vector3 otherPosition;
    Quaternion otherRotation;
    bool overlap;
};

class BoxOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

// Two unit-half-extent cubes: one at the origin, square to the axes, the other placed by the case.
TEST_P(BoxOverlapTest, AnswersLikeTheBoxesDo) {
    const OverlapCase& c = GetParam();
    const btVector3 half(1, 1, 1);
    const btTransform origin = btTransform::getIdentity();
    const btTransform other = ToBullet(c.otherPosition, c.otherRotation);

    EXPECT_EQ(BoxesOverlap(half, origin, half, other), c.overlap);
    EXPECT_EQ(BoxesOverlap(half, other, half, origin), c.overlap) << "either way round";
}

const Quaternion kSquare = IdentityRotation();
// Turned so that only an axis across an edge of each box can part them (at 3 along y = z).
const Quaternion kTwisted = AngleAxis(45.0f, Vectors::Forward) * AngleAxis(45.0f, Vectors::Right);
const float kDiagonal = 1.0f / std::sqrt(2.0f);

INSTANTIATE_TEST_SUITE_P(
    Physics, BoxOverlapTest,
    ::testing::Values(OverlapCase{"Apart", {2.5f, 0.0f, 0.0f}, kSquare, false},
                      OverlapCase{"FacesTouching", {2.0f, 0.0f, 0.0f}, kSquare, false},
                      OverlapCase{"FacesJustIn", {1.99f, 0.5f, -0.5f}, kSquare, true},
                      OverlapCase{"OneInsideTheOther", {0.1f, 0.0f, 0.0f}, kSquare, true},
                      OverlapCase{"EdgesCrossedApart", {0.0f, 3.0f * kDiagonal, 3.0f * kDiagonal}, kTwisted, false},
                      OverlapCase{"EdgesCrossedIn", {0.0f, 2.7f * kDiagonal, 2.7f * kDiagonal}, kTwisted, true}),
    testing_support::CaseName{});

}  // namespace
