#pragma once
// A text label drawn inside the object's rectangle. Every change of its text is announced
// through UISystem::OnTextChanged.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCentre,
    UpperRight,
    MiddleLeft,
    MiddleCentre,
    MiddleRight,
    LowerLeft,
    LowerCentre,
    LowerRight,
};

class Text final : public Graphic {
public:
    [[nodiscard]] const std::string& GetText() const { return _text; }
    /// Replaces the text and raises the scene's UISystem::OnTextChanged; setting the same text
    /// again changes nothing and raises nothing.
    void SetText(std::string text);
    /// Glyph height in canvas units; typical 40 to 120.
    [[nodiscard]] float FontSize() const { return _fontSize; }
    void SetFontSize(float canvasUnits) { _fontSize = canvasUnits; }
    [[nodiscard]] TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }

private:
    std::string _text;
    float _fontSize = 60.0f;
    TextAlignment _alignment = TextAlignment::MiddleCentre;
};

}  // namespace engine
