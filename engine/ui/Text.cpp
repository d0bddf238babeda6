/*
 * Stores a label's text and announces a change only after storing it, so listeners read the new
 * text.
 */
#include "engine/ui/Text.h"

#include "engine/scene/Scene.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    GetScene().GetUI().OnTextChanged.Raise(*this);
}

}  // namespace engine
