#pragma once
// Gives an object a rectangle on its canvas, laid out against the parent's rectangle.
//
// Anchors are fractions (0..1) of the parent rectangle; offsets, in canvas units, move the
// anchored corners: min = lerp(parent, anchorMin) + offsetMin, max = lerp(parent, anchorMax) +
// offsetMax. The object's Transform then moves the rectangle by its local position (x, y, canvas
// units) and scales it about the pivot (0..1 of the rectangle) by its local scale (x, y); both
// carry over to the children, as in the transform hierarchy. Rotation is ignored. An object
// without a UIRect takes its parent's rectangle; the canvas's own object spans the whole canvas.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"

namespace engine {

class GameObject;

class UIRect final : public Component {
public:
    /// Defaults fill the parent: anchors (0, 0) to (1, 1), zero offsets, pivot at the centre.
    [[nodiscard]] const Vector2& AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(const Vector2& fraction) { _anchorMin = fraction; }
    [[nodiscard]] const Vector2& AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(const Vector2& fraction) { _anchorMax = fraction; }
    [[nodiscard]] const Vector2& OffsetMin() const { return _offsetMin; }
    void SetOffsetMin(const Vector2& canvasUnits) { _offsetMin = canvasUnits; }
    [[nodiscard]] const Vector2& OffsetMax() const { return _offsetMax; }
    void SetOffsetMax(const Vector2& canvasUnits) { _offsetMax = canvasUnits; }
    [[nodiscard]] const Vector2& Pivot() const { return _pivot; }
    void SetPivot(const Vector2& fraction) { _pivot = fraction; }

    /// This rectangle laid out inside the parent's placement.
    [[nodiscard]] CanvasPlacement PlaceIn(const CanvasPlacement& parent) const;
    /// The rectangle in screen pixels (bottom-left origin, y up); empty when not under a canvas.
    [[nodiscard]] Rect ScreenRect() const;

    /// Placement of any object inside its parent's: its UIRect's, or the parent's own without one.
    [[nodiscard]] static CanvasPlacement PlacementOf(const GameObject& object, const CanvasPlacement& parent);
    /// Pixel rectangle of any object under a canvas; empty when there is no canvas above it.
    [[nodiscard]] static Rect ScreenRectOf(const GameObject& object);

private:
    Vector2 _anchorMin{0.0f, 0.0f};
    Vector2 _anchorMax{1.0f, 1.0f};
    Vector2 _offsetMin{0.0f, 0.0f};
    Vector2 _offsetMax{0.0f, 0.0f};
    Vector2 _pivot{0.5f, 0.5f};
};

}  // namespace engine
