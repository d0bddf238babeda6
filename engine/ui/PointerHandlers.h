#pragma once
// Interfaces that components implement to receive pointer notifications from the UISystem.
// A notification goes to the nearest object, from the graphic under the pointer upwards, that has
// an enabled component implementing the interface; every such component on that object receives
// it, in attachment order.

#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerDownHandler {
public:
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;

protected:
    ~IPointerDownHandler() = default;
};

/// Received by the object that took the pointer's down, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;

protected:
    ~IPointerUpHandler() = default;
};

/// Received on release when the pointer is released over the same click handler it went down on.
class IPointerClickHandler {
public:
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;

protected:
    ~IPointerClickHandler() = default;
};

/// Received by the drag handler found when the pointer went down, once per move that changes its position.
class IDragHandler {
public:
    virtual void OnDrag(const PointerEventData& eventData) = 0;

protected:
    ~IDragHandler() = default;
};

}  // namespace engine
