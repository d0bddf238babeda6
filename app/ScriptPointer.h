#pragma once
// The script's finger: turns press, release, drag and click steps into pointer input queued on
// the scene's UI, so that they go through the same hit testing as real pointers.
//
// Script positions are normalised with (0, 0) at the top-left corner of the screen and drags
// count y downwards; the UI's pixels have their origin at the bottom-left, y up. The screen is
// the first top-level canvas's screen size.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Scene;
class UISystem;
}  // namespace engine

namespace app {

class ScriptPointer {
public:
    explicit ScriptPointer(engine::Scene& scene);

    // Each throws std::runtime_error saying why when the step cannot be done.

    /// Puts the finger down at a normalised position (the centre when unset).
    void Press(const std::optional<engine::Vector2>& normalisedPosition);
    /// Lifts the finger where it is.
    void Release();
    /// Moves the finger that is down by `pixelDelta` (x right, y down).
    void Drag(const engine::Vector2& pixelDelta);
    /// Presses and releases the centre of the active button whose object is named `buttonName`,
    /// with a second finger, so a held press stays down.
    void Click(std::string_view buttonName);

    [[nodiscard]] bool IsDown() const { return _isDown; }

private:
    [[nodiscard]] engine::Vector2 ScreenSize();

    engine::Scene& _scene;
    engine::UISystem& _ui;
    bool _isDown = false;
    engine::Vector2 _position{0.0f, 0.0f};
    std::vector<engine::GameObject*> _roots;
};

}  // namespace app
