/*
 * Maps canvas units to screen pixels with one uniform scale and a centring offset, both worked out
 * afresh from the two stored sizes on each call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cassert>

namespace engine {

void Canvas::SetReferenceResolution(const Vector2& canvasUnits) {
    assert(canvasUnits.x > 0.0f && canvasUnits.y > 0.0f && "Canvas reference resolution must be positive on both axes");
    _referenceResolution = canvasUnits;
}

void Canvas::SetScreenSize(const Vector2& pixels) {
    assert(pixels.x >= 0.0f && pixels.y >= 0.0f && "Canvas screen size cannot be negative");
    _screenSize = pixels;
}

// The smaller ratio wins, so both axes fit. The division needs a reference resolution above zero.
float Canvas::ScaleFactor() const {
    return std::min(_screenSize.x / _referenceResolution.x, _screenSize.y / _referenceResolution.y);
}

Vector2 Canvas::ToScreen(const Vector2& canvasPoint) const {
    const float scale = ScaleFactor();
    // Half of the unused space goes on each side: 1080 x 1920 on a 1080 x 2400 screen has scale 1
    // and origin (0, 240).
    const Vector2 origin = (_screenSize - _referenceResolution * scale) * 0.5f;
    return origin + canvasPoint * scale;
}

Rect Canvas::ToScreen(const Rect& canvasRect) const { return {ToScreen(canvasRect.min), ToScreen(canvasRect.max)}; }

CanvasPlacement Canvas::RootPlacement() const { return {{{0.0f, 0.0f}, _referenceResolution}, {1.0f, 1.0f}}; }

}  // namespace engine
