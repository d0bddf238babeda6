#pragma once
// A sprite drawn over the object's rectangle, tinted by the graphic's colour.

#include <string>
#include <utility>

#include "engine/ui/Graphic.h"

namespace engine {

class Image final : public Graphic {
public:
    /// Name of the sprite asset; empty draws a plain rectangle in the colour.
    [[nodiscard]] const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string spriteName) { _sprite = std::move(spriteName); }

private:
    std::string _sprite;
};

}  // namespace engine
