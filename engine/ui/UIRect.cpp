/*
 * Finds an object's rectangle by climbing to its top-level ancestor, starting from the canvas
 * there and placing each descendant inside its parent's result. Each step hands down a rectangle
 * already in canvas units and the accumulated scale. Nothing is cached, so a change to an ancestor
 * shows in the next query, at the cost of a walk up the hierarchy.
 */
#include "engine/ui/UIRect.h"

#include <glm/common.hpp>

#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// A null canvas means that the top-level object has none; the placement then has no meaning.
struct ResolvedPlacement {
    const Canvas* canvas = nullptr;
    CanvasPlacement placement;
};

// Walks up to the top-level object, then lays the chain out on the way back down.
ResolvedPlacement Resolve(const GameObject& object) {
    const GameObject* parent = object.Parent();
    if (!parent) {
        const Canvas* canvas = object.GetComponent<Canvas>();
        return canvas ? ResolvedPlacement{canvas, canvas->RootPlacement()} : ResolvedPlacement{};
    }
    ResolvedPlacement resolved = Resolve(*parent);
    if (resolved.canvas) resolved.placement = UIRect::PlacementOf(object, resolved.placement);
    return resolved;
}

}  // namespace

// With a parent of (0, 0) to (1000, 2000) at scale 1, default anchors and a local scale of 0.5,
// the pivot is (500, 1000) and the result is (250, 500) to (750, 1500) at scale 0.5. An offset of
// 10 on a child then moves its corner by 5.
CanvasPlacement UIRect::PlaceIn(const CanvasPlacement& parent) const {
    const Vector2 parentSize = parent.rect.Size();
    // Only the offset takes the parent's scale; the parent's size already includes it.
    const Vector2 anchoredMin = parent.rect.min + parentSize * _anchorMin + _offsetMin * parent.scale;
    const Vector2 anchoredMax = parent.rect.min + parentSize * _anchorMax + _offsetMax * parent.scale;
    const Vector2 pivotPoint = glm::mix(anchoredMin, anchoredMax, _pivot);

    const Transform& transform = GetTransform();
    const Vector2 localScale{transform.LocalScale().x, transform.LocalScale().y};
    const Vector2 movedPivot = pivotPoint + Vector2{transform.LocalPosition().x, transform.LocalPosition().y} * parent.scale;
    // Corners are scaled as distances from the unmoved pivot, so the pivot itself shifts only by
    // the local position.
    const Vector2 cornerA = movedPivot + (anchoredMin - pivotPoint) * localScale;
    const Vector2 cornerB = movedPivot + (anchoredMax - pivotPoint) * localScale;
    // A negative scale mirrors the rectangle; keep min below max.
    return {{glm::min(cornerA, cornerB), glm::max(cornerA, cornerB)}, parent.scale * localScale};
}

Rect UIRect::ScreenRect() const { return ScreenRectOf(GetGameObject()); }

CanvasPlacement UIRect::PlacementOf(const GameObject& object, const CanvasPlacement& parent) {
    const UIRect* rect = object.GetComponent<UIRect>();
    return rect ? rect->PlaceIn(parent) : parent;
}

Rect UIRect::ScreenRectOf(const GameObject& object) {
    const ResolvedPlacement resolved = Resolve(object);
    return resolved.canvas ? resolved.canvas->ToScreen(resolved.placement.rect) : Rect{};
}

}  // namespace engine
