/*
 * Turns press, drag, release and click steps into pointer events queued on the scene's UI. The
 * first three drive one held finger: `_isDown` enforces their order, and `_position` carries its
 * place in UI pixels from the press through each drag to the release. Click leaves that state
 * alone and works out its own point from the button it finds. A step that fails its checks throws
 * before it queues anything or changes the finger.
 */
#include "app/ScriptPointer.h"

#include <stdexcept>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace app {

namespace {
constexpr std::size_t kRootsRoom = 64;
}  // namespace
namespace {

constexpr int kHoldPointer = 0;
constexpr int kClickPointer = 1;

}  // namespace

ScriptPointer::ScriptPointer(engine::Scene& scene) : _scene(scene), _ui(scene.GetUI()) {
    // A press during the drive reads the screen's size from the top-level objects: without room
    // for them, the script's first press would allocate.
    _roots.reserve(kRootsRoom);
}

void ScriptPointer::Press(const std::optional<engine::Vector2>& normalisedPosition) {
    if (_isDown) throw std::runtime_error("press while the finger is already down; release it first");
    const engine::Vector2 normalised = normalisedPosition.value_or(engine::Vector2{0.5f, 0.5f});
    const engine::Vector2 screen = ScreenSize();
    // Script y runs down and UI y runs up, hence the flip: on a 1080 by 1920 screen, (0.5, 0.7)
    // becomes (540, 576).
    _position = {normalised.x * screen.x, (1.0f - normalised.y) * screen.y};
    _isDown = true;
    _ui.QueuePointerDown(kHoldPointer, _position);
}

void ScriptPointer::Release() {
    if (!_isDown) throw std::runtime_error("release without a press; press first");
    _isDown = false;
    _ui.QueuePointerUp(kHoldPointer, _position);
}

void ScriptPointer::Drag(const engine::Vector2& pixelDelta) {
    if (!_isDown) throw std::runtime_error("drag without a press; press first");
    _position += engine::Vector2{pixelDelta.x, -pixelDelta.y};
    _ui.QueuePointerMove(kHoldPointer, _position);
}

void ScriptPointer::Click(std::string_view buttonName) {
    engine::Button* button = _ui.FindActiveButton(buttonName);
    if (!button) {
        throw std::runtime_error("no active button named \"" + std::string(buttonName) +
                                 "\" on screen now; check the name, or wait_for its screen first");
    }
    const engine::GameObject& object = button->GetGameObject();
    const engine::UIRect* rect = object.GetComponent<engine::UIRect>();
    // An object without a UIRect still gets a point, the middle of the rectangle that ScreenRectOf
    // works out for it.
    const engine::Vector2 centre =
        rect ? engine::UISystem::ScreenCentre(*rect) : engine::UIRect::ScreenRectOf(object).Centre();
    _ui.QueuePointerDown(kClickPointer, centre);
    _ui.QueuePointerUp(kClickPointer, centre);
}

engine::Vector2 ScriptPointer::ScreenSize() {
    // Clearing keeps the capacity reserved in the constructor, so up to 64 top-level objects fit
    // without a new allocation.
    _roots.clear();
    _scene.GetRootObjects(_roots);
    for (const engine::GameObject* root : _roots) {
        if (const engine::Canvas* canvas = root->GetComponent<engine::Canvas>()) return canvas->ScreenSize();
    }
    throw std::runtime_error("there is no canvas to press on; the content's screens need one");
}

}  // namespace app
