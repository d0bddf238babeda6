/*
 * Queues raw pointer events and later turns them into down, drag, up and click notifications. A
 * down raycasts the canvases for the topmost graphic, looks from there upwards for handlers and
 * records them as a press. Moves and the up then go to that press's targets, wherever the pointer
 * is by now; only a click needs a second raycast. The button search walks the same canvases,
 * collected anew for each query.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UIRect.h"

namespace engine {

namespace {

// Typical: a few fingers, a few events each per frame.
constexpr std::size_t ReservedQueueLength = 32;
constexpr std::size_t ReservedPointers = 10;
// Top-level objects: the screens, the level, the cars' effects.
constexpr std::size_t ReservedRoots = 64;

// Objects that are switched off, or destroyed earlier in this frame, take no input.
bool TakesInput(const Component& component) {
    return component.IsActiveAndEnabled() && !component.GetGameObject().IsDestroyPending();
}

// The cast is made at run time, so T may also be an interface that Component itself knows nothing
// about.
template <class T>
T* FirstInputComponent(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (!TakesInput(*component)) continue;
        if (auto* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
}

// Starts with the object itself and climbs to the root. A null object, from a pointer that hit
// nothing, gives null.
template <class Handler>
GameObject* NearestHandlerObject(GameObject* object) {
    for (; object; object = object->Parent()) {
        if (FirstInputComponent<Handler>(*object)) return object;
    }
    return nullptr;
}

template <class Handler, class Call>
void Notify(GameObject* object, const Call& call) {
    if (!object) return;
    // By index: a handler may attach further components.
    const auto& components = object->Components();
    // The size is read on every turn, so a component attached to the end by a handler is reached
    // in the same pass.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& component = *components[i];
        // Asked just before each call, because an earlier handler may have switched this component
        // off.
        if (!TakesInput(component)) continue;
        if (auto* handler = dynamic_cast<Handler*>(&component)) call(*handler);
    }
}

// The topmost graphic under the point within the subtree laid out at `placement`.
Graphic* TopmostGraphic(const GameObject& object, const CanvasPlacement& placement, const Canvas& canvas,
                        const Vector2& point) {
    // Children count as above their parent's own graphics, and later siblings as above earlier
    // ones, so the search runs backwards and the first hit wins. Children are searched even where
    // the point lies outside the parent's rectangle, as nothing clips them.
    const std::vector<Transform*>& children = object.GetTransform().Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        const GameObject& childObject = (*child)->GetGameObject();
        if (!childObject.ActiveSelf()) continue;
        Graphic* hit = TopmostGraphic(childObject, UIRect::PlacementOf(childObject, placement), canvas, point);
        if (hit) return hit;
    }
    const auto& components = object.Components();
    for (auto component = components.rbegin(); component != components.rend(); ++component) {
        auto* graphic = dynamic_cast<Graphic*>(component->get());
        if (graphic && graphic->RaycastTarget() && TakesInput(*graphic) &&
            canvas.ToScreen(placement.rect).Contains(point)) {
            return graphic;
        }
    }
    return nullptr;
}

// Searches depth first, the object before its children. A matching name without a button that
// takes input does not end the search.
Button* FirstButtonNamed(const GameObject& object, std::string_view name) {
    if (object.Name() == name) {
        if (Button* button = FirstInputComponent<Button>(object)) return button;
    }
    for (Transform* child : object.GetTransform().Children()) {
        const GameObject& childObject = child->GetGameObject();
        if (!childObject.ActiveSelf()) continue;
        if (Button* found = FirstButtonNamed(childObject, name)) return found;
    }
    return nullptr;
}

}  // namespace

UISystem::UISystem(Scene& scene) : _scene(scene) {
    _queue.reserve(ReservedQueueLength);
    _delivering.reserve(ReservedQueueLength);
    _presses.reserve(ReservedPointers);
    _roots.reserve(ReservedRoots);
}

void UISystem::QueuePointerDown(int pointerId, const Vector2& pixelPosition) {
    Queue(PointerAction::Down, pointerId, pixelPosition);
}

void UISystem::QueuePointerMove(int pointerId, const Vector2& pixelPosition) {
    Queue(PointerAction::Move, pointerId, pixelPosition);
}

void UISystem::QueuePointerUp(int pointerId, const Vector2& pixelPosition) {
    Queue(PointerAction::Up, pointerId, pixelPosition);
}

void UISystem::Queue(PointerAction action, int pointerId, const Vector2& pixelPosition) {
    _queue.push_back({action, pointerId, pixelPosition});
}

void UISystem::DeliverInput() {
    if (_queue.empty()) return;
    // Events that handlers queue during delivery land in the other vector and wait for the next
    // call, so the loop's iterators stay valid. Swapping also keeps the memory of both vectors in
    // use.
    _delivering.swap(_queue);
    for (const QueuedPointer& input : _delivering) {
        switch (input.action) {
            case PointerAction::Down: PointerDown(input.pointerId, input.position); break;
            case PointerAction::Move: PointerMove(input.pointerId, input.position); break;
            case PointerAction::Up: PointerUp(input.pointerId, input.position); break;
        }
    }
    _delivering.clear();
}

void UISystem::PointerDown(int pointerId, const Vector2& position) {
    // A second down without an up (a lost release): end the earlier press without a click.
    if (auto earlier = FindPress(pointerId); earlier != _presses.end()) ReleasePress(earlier, position, false);

    // The three targets are looked up separately from one hit and may be different objects: a
    // button inside a scrolling panel can take the click while the panel takes the drag.
    GameObject* hit = HitObject(position);
    GameObject* clickTarget = NearestHandlerObject<IPointerClickHandler>(hit);
    GameObject* pressTarget = NearestHandlerObject<IPointerDownHandler>(hit);
    if (!pressTarget) pressTarget = clickTarget;  // a plain button still gets its up
    GameObject* dragTarget = NearestHandlerObject<IDragHandler>(hit);
    // Recorded before any handler runs, with the press position also serving as the last position
    // for the first move.
    _presses.push_back({pointerId, position, position, pressTarget, clickTarget, dragTarget});

    const PointerEventData eventData{pointerId, position, {0.0f, 0.0f}, position};
    Notify<IPointerDownHandler>(pressTarget, [&](IPointerDownHandler& handler) { handler.OnPointerDown(eventData); });
}

void UISystem::PointerMove(int pointerId, const Vector2& position) {
    const auto press = FindPress(pointerId);
    if (press == _presses.end()) return;  // hovering: nothing listens
    // Measured from the last move, not from the press: down at x 100, then moves to 110 and 130,
    // give deltas of 10 and 20.
    const Vector2 delta = position - press->lastPosition;
    if (delta.x == 0.0f && delta.y == 0.0f) return;
    press->lastPosition = position;

    const PointerEventData eventData{pointerId, position, delta, press->pressPosition};
    Notify<IDragHandler>(press->dragTarget.Get(), [&](IDragHandler& handler) { handler.OnDrag(eventData); });
}

void UISystem::PointerUp(int pointerId, const Vector2& position) {
    const auto press = FindPress(pointerId);
    if (press != _presses.end()) ReleasePress(press, position, true);
}

void UISystem::ReleasePress(std::vector<Press>::iterator pressIt, const Vector2& position, bool allowClick) {
    // Taken out of the list before handlers run, so the press is already over for them and no
    // iterator is held across their code.
    const Press press = std::move(*pressIt);
    _presses.erase(pressIt);
    // Looked up before the up handlers run, so what they show or hide does not change what the
    // pointer was released over.
    GameObject* releasedOver = allowClick ? NearestHandlerObject<IPointerClickHandler>(HitObject(position)) : nullptr;

    const PointerEventData eventData{press.pointerId, position, {0.0f, 0.0f}, press.pressPosition};
    Notify<IPointerUpHandler>(press.pressTarget.Get(), [&](IPointerUpHandler& handler) { handler.OnPointerUp(eventData); });
    // Click handler objects are compared, not graphics: pressing a button's label and releasing
    // over its icon still clicks. The null test keeps two missing targets from matching.
    if (releasedOver && releasedOver == press.clickTarget.Get()) {
        Notify<IPointerClickHandler>(releasedOver, [&](IPointerClickHandler& handler) { handler.OnPointerClick(eventData); });
    }
}

// Gives end() when the pointer is not down. There is at most one press per id, since a repeated
// down ends the earlier one first.
std::vector<UISystem::Press>::iterator UISystem::FindPress(int pointerId) {
    return std::find_if(_presses.begin(), _presses.end(), [pointerId](const Press& press) { return press.pointerId == pointerId; });
}

GameObject* UISystem::HitObject(const Vector2& position) {
    Graphic* graphic = Raycast(position);
    return graphic ? &graphic->GetGameObject() : nullptr;
}

Graphic* UISystem::Raycast(const Vector2& pixelPosition) {
    CollectCanvases();
    // Later canvases lie above earlier ones, so the last is asked first.
    for (auto canvas = _canvases.rbegin(); canvas != _canvases.rend(); ++canvas) {
        const Canvas& current = **canvas;
        if (Graphic* hit = TopmostGraphic(current.GetGameObject(), current.RootPlacement(), current, pixelPosition)) {
            return hit;
        }
    }
    return nullptr;
}

// Takes the first match in canvas order. A button that is covered by another graphic or not
// interactable is found too.
Button* UISystem::FindActiveButton(std::string_view objectName) {
    CollectCanvases();
    for (const Canvas* canvas : _canvases) {
        if (Button* button = FirstButtonNamed(canvas->GetGameObject(), objectName)) return button;
    }
    return nullptr;
}

// A rectangle without a canvas is empty, which gives (0, 0).
Vector2 UISystem::ScreenCentre(const UIRect& rect) { return rect.ScreenRect().Centre(); }

// Joins names from the top-level object down, such as "Menu/Panel/Play". Siblings may share a
// name, so a path need not be unique.
std::string UISystem::ObjectPath(const GameObject& object) {
    const GameObject* parent = object.Parent();
    if (!parent) return object.Name();
    std::string path = ObjectPath(*parent);
    path += '/';
    path += object.Name();
    return path;
}

// Refills both member vectors, which are kept only to reuse their memory. The pointers in them are
// meant for the query at hand, as objects may come and go before the next one.
void UISystem::CollectCanvases() {
    _roots.clear();
    _scene.GetRootObjects(_roots);
    _canvases.clear();
    for (const GameObject* root : _roots) {
        const Canvas* canvas = root->GetComponent<Canvas>();
        if (canvas && TakesInput(*canvas)) _canvases.push_back(canvas);
    }
}

}  // namespace engine
