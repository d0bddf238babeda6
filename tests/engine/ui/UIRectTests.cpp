/*
 * Checks the pixel rectangles that UI rects get from their anchors, offsets, pivot and transform
 * on a canvas fitted to the screen. A table varies one box directly under a canvas, and a second
 * test follows scaling down through nested objects and covers a rect that has no canvas.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

using namespace engine;

namespace {

void ExpectRectNear(const Rect& actual, const Rect& expected, const std::string& what) {
    constexpr float tolerance = 1e-3f;
    EXPECT_NEAR(actual.min.x, expected.min.x, tolerance) << what << ": min x";
    EXPECT_NEAR(actual.min.y, expected.min.y, tolerance) << what << ": min y";
    EXPECT_NEAR(actual.max.x, expected.max.x, tolerance) << what << ": max x";
    EXPECT_NEAR(actual.max.y, expected.max.y, tolerance) << what << ": max y";
}

struct LayoutCase {
    std::string what;
    Vector2 screenSize;
    Vector2 anchorMin, anchorMax, offsetMin, offsetMax;
    Vector2 pivot;
    Vector3 localPosition;
    Vector3 localScale;
    Rect expectedPixels;
};

TEST(UIRectTest, AnchorsOffsetsAndTransformGiveThePixelRectOnTheFittedCanvas) {
    const Vector2 centre{0.5f, 0.5f};
    const Vector3 still{0, 0, 0};
    const Vector3 unscaled{1, 1, 1};
    // The canvas measures 1080 by 1920 units and is scaled by the smaller of the two screen
    // ratios. A 1920 by 1080 screen gives 1080 / 1920 = 0.5625, so the canvas is 607.5 pixels wide
    // with bars of (1920 - 607.5) / 2 = 656.25. In the moved case the box spans x 490 to 690 in
    // units, and the half scale makes that 245 to 345. In the last case the pivot is the lower
    // corner, so (440,910) stays put while the size doubles to 400 by 200.
    const LayoutCase cases[] = {
        {"stretched on the reference screen", {1080, 1920}, {0, 0}, {1, 1}, {0, 0}, {0, 0}, centre, still, unscaled,
         {{0, 0}, {1080, 1920}}},
        {"half-size screen scales by 0.5", {540, 960}, {0, 0}, {1, 0.5f}, {10, 10}, {-10, -10}, centre, still, unscaled,
         {{5, 5}, {535, 475}}},
        {"wider screen: fitted to height, centred between bars", {2160, 1920}, {0, 0}, {1, 1}, {0, 0}, {0, 0}, centre,
         still, unscaled, {{540, 0}, {1620, 1920}}},
        {"taller screen: fitted to width, centred between bars", {1080, 2400}, {0, 0}, {1, 1}, {0, 0}, {0, 0}, centre,
         still, unscaled, {{0, 240}, {1080, 2160}}},
        {"landscape screen shrinks the portrait canvas", {1920, 1080}, {0, 0}, {1, 1}, {0, 0}, {0, 0}, centre, still,
         unscaled, {{656.25f, 0}, {1263.75f, 1080}}},
        {"point anchors with offsets give a fixed-size box", {1080, 1920}, centre, centre, {-100, -50}, {100, 50},
         centre, still, unscaled, {{440, 910}, {640, 1010}}},
        {"transform position moves the box in canvas units", {540, 960}, centre, centre, {-100, -50}, {100, 50}, centre,
         {50, -20, 0}, unscaled, {{245, 445}, {345, 495}}},
        {"transform scale grows the box about its pivot", {1080, 1920}, centre, centre, {-100, -50}, {100, 50}, {0, 0},
         still, {2, 2, 1}, {{440, 910}, {840, 1110}}},
    };
    for (const LayoutCase& c : cases) {
        // A new scene for each case keeps canvases and boxes from affecting one another.
        Scene scene;
        GameObject& root = scene.CreateObject("Canvas");
        root.AddComponent<Canvas>().SetScreenSize(c.screenSize);
        GameObject& box = scene.CreateObject("Box", &root.GetTransform());
        auto& rect = box.AddComponent<UIRect>();
        rect.SetAnchorMin(c.anchorMin);
        rect.SetAnchorMax(c.anchorMax);
        rect.SetOffsetMin(c.offsetMin);
        rect.SetOffsetMax(c.offsetMax);
        rect.SetPivot(c.pivot);
        box.GetTransform().SetLocalPosition(c.localPosition);
        box.GetTransform().SetLocalScale(c.localScale);

        ExpectRectNear(rect.ScreenRect(), c.expectedPixels, c.what);
    }
}

TEST(UIRectTest, ChildrenLayOutInTheirParentsScaledRect) {
    Scene scene;
    GameObject& root = scene.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    GameObject& bar = scene.CreateObject("Bar", &root.GetTransform());
    auto& barRect = bar.AddComponent<UIRect>();
    barRect.SetAnchorMin({0, 1});
    barRect.SetOffsetMin({0, -200});  // a 200-unit strip along the top
    bar.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    GameObject& group = scene.CreateObject("Group", &bar.GetTransform());  // no rect of its own
    GameObject& marker = scene.CreateObject("Marker", &group.GetTransform());
    auto& markerRect = marker.AddComponent<UIRect>();
    markerRect.SetAnchorMax({0, 1});
    markerRect.SetOffsetMin({20, 0});
    markerRect.SetOffsetMax({120, 0});

    // Unscaled, the bar spans x 0 to 1080 and y 1720 to 1920. Halving it about its centre
    // (540,1820) leaves 540 by 100 pixels.
    ExpectRectNear(barRect.ScreenRect(), {{270, 1770}, {810, 1870}}, "bar halved about its centre");
    ExpectRectNear(UIRect::ScreenRectOf(group), barRect.ScreenRect(), "an object without a rect takes its parent's");
    // The marker's offsets 20 and 120 shrink to 10 and 60 and count from the bar's left edge at
    // 270, giving 280 to 330. Its anchors stretch it over the bar's full height.
    ExpectRectNear(markerRect.ScreenRect(), {{280, 1770}, {330, 1870}}, "the parent's scale shrinks the offsets too");

    GameObject& loose = scene.CreateObject("Loose");
    EXPECT_EQ(loose.AddComponent<UIRect>().ScreenRect(), Rect{}) << "a rect under no canvas is empty";
}

}  // namespace
