#pragma once
// The root of a user interface: the space that UI rects are laid out in and its place on screen.
//
// Canvas units span the reference resolution, (0, 0) at the canvas's bottom-left corner, y up.
// On screen the reference resolution is scaled uniformly by the largest factor that still fits it,
// and centred, so a screen of another aspect ratio leaves bars on two sides where the interface
// neither draws nor takes input. Screen pixels have their origin at the bottom-left corner, y up.
// A canvas belongs on a top-level object; Canvas components below the top level are ignored.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

/// Where a rect lies on its canvas: its rectangle in canvas units, and the scale that it and its
/// ancestors apply to what is laid out inside it.
struct CanvasPlacement {
    Rect rect;
    Vector2 scale{1.0f, 1.0f};
};

class Canvas final : public Component {
public:
    /// Canvas units the layout is authored in; both axes positive. Default 1080 x 1920 (portrait).
    [[nodiscard]] const Vector2& ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const Vector2& canvasUnits);
    /// Size of the screen in pixels; the application keeps it current. Defaults to the reference resolution.
    [[nodiscard]] const Vector2& ScreenSize() const { return _screenSize; }
    void SetScreenSize(const Vector2& pixels);

    /// Pixels per canvas unit: the fit scale (0 while the screen has no area).
    [[nodiscard]] float ScaleFactor() const;
    [[nodiscard]] Vector2 ToScreen(const Vector2& canvasPoint) const;
    [[nodiscard]] Rect ToScreen(const Rect& canvasRect) const;
    /// The whole canvas, which the top-level object's children are laid out in.
    [[nodiscard]] CanvasPlacement RootPlacement() const;

private:
    Vector2 _referenceResolution{1080.0f, 1920.0f};
    Vector2 _screenSize{1080.0f, 1920.0f};
};

}  // namespace engine
