#pragma once
// The scene's user interface: takes pointer input queued by the platform or a script, hit tests
// it against the canvases and hands it to the pointer handlers, and announces label changes.
//
// Hit testing finds the topmost graphic under a point that is a raycast target and is enabled on
// an active object. Drawing order, and so the order from bottom to top: the top-level canvases in
// creation order, within each canvas the hierarchy depth first (a parent under its children,
// earlier siblings under later ones). A pointer's down, up, click and drag are delivered as
// PointerHandlers.h describes; every pointer is tracked on its own.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class Graphic;
class Scene;
class Text;
class UIRect;

class UISystem {
public:
    explicit UISystem(Scene& scene);
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    /// Raised after every change of a label's text, for observers outside the game (the trace).
    Event<Text&> OnTextChanged;

    /// Queue pointer input for the next DeliverInput; positions in screen pixels, bottom-left origin.
    void QueuePointerDown(int pointerId, const Vector2& pixelPosition);
    void QueuePointerMove(int pointerId, const Vector2& pixelPosition);
    void QueuePointerUp(int pointerId, const Vector2& pixelPosition);
    /// Delivers the queued input in queue order; the application calls it once a frame before
    /// Scene::Step. Input queued by a handler waits for the next call.
    void DeliverInput();

    /// The topmost raycast-target graphic under the point, or nullptr.
    [[nodiscard]] Graphic* Raycast(const Vector2& pixelPosition);
    /// The first enabled button, in drawing order, on an active object of this name under a canvas.
    [[nodiscard]] Button* FindActiveButton(std::string_view objectName);
    /// Centre of the rect in screen pixels: where a script presses to click what it covers.
    [[nodiscard]] static Vector2 ScreenCentre(const UIRect& rect);
    /// Names from the top level down to the object joined by '/', e.g. "Canvas/Main/LevelLabel".
    [[nodiscard]] static std::string ObjectPath(const GameObject& object);

private:
    enum class PointerAction { Down, Move, Up };
    struct QueuedPointer {
        PointerAction action;
        int pointerId;
        Vector2 position;
    };
    // A pointer that is down, and the handler objects it found when it went down.
    struct Press {
        int pointerId;
        Vector2 pressPosition;
        Vector2 lastPosition;
        Ref<GameObject> pressTarget;
        Ref<GameObject> clickTarget;
        Ref<GameObject> dragTarget;
    };

    void Queue(PointerAction action, int pointerId, const Vector2& pixelPosition);
    void PointerDown(int pointerId, const Vector2& position);
    void PointerMove(int pointerId, const Vector2& position);
    void PointerUp(int pointerId, const Vector2& position);
    [[nodiscard]] GameObject* HitObject(const Vector2& position);
    [[nodiscard]] std::vector<Press>::iterator FindPress(int pointerId);
    void ReleasePress(std::vector<Press>::iterator press, const Vector2& position, bool allowClick);
    // Refills _canvases with the active top-level canvases in drawing order.
    void CollectCanvases();

    Scene& _scene;
    std::vector<QueuedPointer> _queue;
    std::vector<QueuedPointer> _delivering;
    std::vector<Press> _presses;
    std::vector<GameObject*> _roots;
    std::vector<const Canvas*> _canvases;
};

}  // namespace engine
