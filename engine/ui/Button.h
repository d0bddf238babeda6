#pragma once
// A pressable area: a click on the object (through a graphic on it or below it) raises OnClick
// while the button is interactable. The button takes the press and release itself, so a press
// on a button never reaches a press handler further up (a full-screen input surface behind it).

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Button final : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    /// Raised on each click while interactable; authoring binds the screen's handlers here.
    Event<> OnClick;

    /// A button that is not interactable still catches pointers but ignores clicks. Default true.
    [[nodiscard]] bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    void OnPointerDown(const PointerEventData& /*eventData*/) override {}
    void OnPointerUp(const PointerEventData& /*eventData*/) override {}
    void OnPointerClick(const PointerEventData& eventData) override;

private:
    bool _interactable = true;
};

}  // namespace engine
