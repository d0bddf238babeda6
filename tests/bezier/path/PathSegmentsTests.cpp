/*
 * Checks how a road path turns its anchors and optional handles into a curve, and which
 * descriptions it refuses. The curve is examined from outside: DistanceNearest finds where the
 * path comes closest to an anchor, and the tests then compare the position and direction there.
 * Handles are offsets from their anchor, with handleIn pointing back along the road and handleOut
 * forward.
 */
#include "bezier/PathSegments.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "bezier/RoadPath.h"
#include "bezier/path/RoadPathTestSupport.h"

namespace bezier::testing {
namespace {

// Distance along the path of the point nearest to `target`: a coarse scan, then a local refinement.
float DistanceNearest(const RoadPath& path, const Vector3& target) {
    // Distance from the target to the path at d; both searches below look for its minimum.
    const auto gap = [&](float d) { return glm::distance(path.GetPointAtDistance(d), target); };
    constexpr float kStep = 0.1f;
    float best = 0.0f;
    // The scan picks the right stretch of road, since the gap can have several dips along a
    // winding path and the refinement would settle in whichever one it started in.
    for (float d = 0.0f; d <= path.Length(); d += kStep) {
        if (gap(d) < gap(best)) best = d;
    }
    // The minimum lies within one step of the best sample. Near the ends of the path this bracket
    // reaches past them; the tests ask for inner anchors.
    float low = best - kStep;
    float high = best + kStep;
    // Each round keeps two thirds of the bracket, so 40 rounds shrink its width of 0.2 to about
    // 2e-8, finer than a float distance resolves here.
    for (int i = 0; i < 40; ++i) {
        const float a = low + (high - low) / 3.0f;
        const float b = high - (high - low) / 3.0f;
        // When a is closer than b, the minimum cannot lie beyond b, so that end is cut off;
        // otherwise the part before a goes.
        if (gap(a) < gap(b)) {
            high = b;
        } else {
            low = a;
        }
    }
    return 0.5f * (low + high);
}

TEST(PathSegments, SmoothHandlesPassThroughEachAnchorAlongTheLineFromItsNeighbours) {
    const std::vector<Vector3> anchors{{0, 0, 0}, {30, 0, 40}, {10, 5, 90}, {60, 0, 120}, {80, -3, 200}};
    RoadPathDescription description;
    for (const Vector3& position : anchors) description.anchors.push_back(Anchor(position));
    const RoadPath path(description);

    EXPECT_TRUE(Near(path.GetPointAtDistance(0.0f), anchors.front(), 1e-4f));
    EXPECT_TRUE(Near(path.GetPointAtDistance(path.Length()), anchors.back(), 1e-3f));
    // Skips the first and last anchors, which have a neighbour on one side only.
    for (std::size_t i = 1; i + 1 < anchors.size(); ++i) {
        SCOPED_TRACE("anchor " + std::to_string(i));
        const float at = DistanceNearest(path, anchors[i]);
        EXPECT_TRUE(Near(path.GetPointAtDistance(at), anchors[i], 1e-3f));
        // At an inner anchor the road runs parallel to the line joining its neighbours. For anchor
        // 1 that is from (0, 0, 0) to (10, 5, 90), wherever the anchor itself lies.
        EXPECT_TRUE(Near(path.GetDirectionAtDistance(at), glm::normalize(anchors[i + 1] - anchors[i - 1]), 1e-3f));
    }
}

TEST(PathSegments, AMissingHandleMirrorsTheAnchorsOtherOne) {
    const Vector3 corner(0, 0, 50);
    const struct {
        const char* name;
        RoadAnchor middle;
        // For a lone handleIn this is the opposite direction: (3, 0, -4) points back, so the road
        // heads along (-3, 0, 4).
        Vector3 heading;
    } cases[] = {
        {"only handleOut", Anchor(corner, std::nullopt, Vector3(6, 0, 8)), glm::normalize(Vector3(6, 0, 8))},
        {"only handleIn", Anchor(corner, Vector3(3, 0, -4), std::nullopt), glm::normalize(Vector3(-3, 0, 4))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RoadPath path(RoadPathDescription{{Anchor({0, 0, 0}), c.middle, Anchor({10, 0, 100})}});
        const float at = DistanceNearest(path, corner);
        EXPECT_TRUE(Near(path.GetPointAtDistance(at), corner, 1e-3f));
        // No kink: the direction just before and just after the anchor is the handle's.
        EXPECT_TRUE(Near(path.GetDirectionAtDistance(at - 1e-3f), c.heading, 1e-3f));
        EXPECT_TRUE(Near(path.GetDirectionAtDistance(at + 1e-3f), c.heading, 1e-3f));
    }
}

TEST(PathSegments, RejectsDescriptionsThatMakeNoRoad) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Two cases need a closer look. The one vertical for an instant has a handleIn straight below
    // its anchor, so the road points straight up just as it arrives. The crossed handles are 30
    // long between anchors 10 apart: control points at z = 0, 30, -20 and 10 make the middle of
    // the curve run backwards.
    const struct {
        const char* name;
        RoadPathDescription description;
        const char* message;
    } cases[] = {
        {"no anchors", {}, "at least 2 anchors but has 0"},
        {"one anchor", {{Anchor({1, 2, 3})}}, "at least 2 anchors but has 1"},
        {"anchors on top of each other",
         {{Anchor({0, 0, 0}), Anchor({0, 0, 10}), Anchor({0, 0, 10}), Anchor({0, 0, 20})}},
         "anchors 1 and 2 are both at"},
        {"position not a number", {{Anchor({0, 0, 0}), Anchor({nan, 0, 10})}}, "anchor 1 has a position that is not"},
        {"infinite handle", {{Anchor({0, 0, 0}, std::nullopt, Vector3(0, infinity, 1)), Anchor({0, 0, 10})}},
         "anchor 0 has a handleOut that is not a finite number"},
        {"handle out of reach", {{Anchor({0, 0, 0}), Anchor({0, 0, 10}, Vector3(0, 0, -3e7f))}},
         "anchor 1 has a handleIn (0, 0, -3e+07) beyond the 100000 units"},
        {"zero-length handle", {{Anchor({0, 0, 0}), Anchor({0, 0, 10}, Vector3(0, 0, 0))}},
         "anchor 1 has a handleIn of length 0"},
        {"straight up", {{Anchor({0, 0, 0}), Anchor({0, 30, 0})}}, "climbs at 90.0 degrees"},
        {"vertical for an instant",
         {{Anchor({0, 0, 0}, std::nullopt, Vector3(0, 0, 5)), Anchor({0, 20, 10}, Vector3(0, -10, 0)),
           Anchor({0, 0, 20})}},
         "steeper than the 60 degrees"},
        {"crossed handles",
         {{Anchor({0, 0, 0}, std::nullopt, Vector3(0, 0, 30)), Anchor({0, 0, 10}, Vector3(0, 0, -30))}},
         "turns back on itself"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const RoadPath path(c.description);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& error) {
            // Compares a part of the message, which names the anchor or the value at fault, so the
            // wording around it may change.
            EXPECT_THAT(error.what(), ::testing::HasSubstr(c.message));
        }
    }
}

}  // namespace
}  // namespace bezier::testing
