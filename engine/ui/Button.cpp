/*
 * Passes a click on to OnClick's listeners, or drops it while not interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData& /*eventData*/) {
    if (_interactable) OnClick.Raise();
}

}  // namespace engine
