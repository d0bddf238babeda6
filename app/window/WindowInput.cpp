#include "app/window/WindowInput.h"

#include <algorithm>

#include "app/ApplicationFocus.h"
#include "app/GameSession.h"
#include "engine/ui/UISystem.h"

namespace app {
namespace {

using engine::backend::InputEvent;
using engine::backend::Key;

// Pointer ids of the keys' fingers, apart from the mouse (0) and the touches (16 on).
constexpr int kSpacePointer = 2;
constexpr int kSwipePointer = 3;
// A swipe is one drag of this many pixels, well past what the swipe control takes for one.
constexpr float kSwipePixels = 80.0f;

}  // namespace

void WindowInput::Add(const InputEvent& event, const engine::Vector2& drawableSize) {
    const engine::Vector2 centre = drawableSize * 0.5f;
    switch (event.type) {
        case InputEvent::Type::PointerDown: Queue(Action::Down, event.pointerId, event.position); break;
        case InputEvent::Type::PointerMove: Queue(Action::Move, event.pointerId, event.position); break;
        case InputEvent::Type::PointerUp: Queue(Action::Up, event.pointerId, event.position); break;
        case InputEvent::Type::KeyDown:
            if (event.key == Key::Space) Queue(Action::Down, kSpacePointer, centre);
            if (event.key == Key::Left || event.key == Key::Right) {
                const float direction = event.key == Key::Left ? -1.0f : 1.0f;
                Queue(Action::Down, kSwipePointer, centre);
                Queue(Action::Move, kSwipePointer, centre + engine::Vector2{direction * kSwipePixels, 0.0f});
                Queue(Action::Up, kSwipePointer, centre + engine::Vector2{direction * kSwipePixels, 0.0f});
            }
            break;
        case InputEvent::Type::KeyUp:
            if (event.key == Key::Space) Queue(Action::Up, kSpacePointer, centre);
            break;
        default: break;
    }
}

void WindowInput::Queue(Action action, int id, const engine::Vector2& position) {
    const auto held = std::find_if(_held.begin(), _held.end(), [id](const Held& h) { return h.id == id; });
    // The UI sees a finger's moves and lift only while it is down, and each finger down once.
    if (action == Action::Down) {
        if (held != _held.end()) return;
        _held.push_back({id, position});
    } else {
        if (held == _held.end()) return;
        if (action == Action::Up) {
            _held.erase(held);
        } else {
            held->position = position;
        }
    }
    _queue.push_back({action, id, position});
}

void WindowInput::ReleaseAll() {
    while (!_held.empty()) Queue(Action::Up, _held.back().id, _held.back().position);
}

void WindowInput::Deliver(GameSession& session) {
    // A pause and a resume within one frame cancel out: the game hears of neither.
    const bool paused = _focusChange == FocusChange::Pause;
    if (_focusChange != FocusChange::None && paused != session.Focus().IsPaused()) session.Focus().SetPaused(paused);
    _focusChange = FocusChange::None;
    engine::UISystem& ui = session.Scene().GetUI();
    for (const Pointer& pointer : _queue) {
        switch (pointer.action) {
            case Action::Down: ui.QueuePointerDown(pointer.id, pointer.position); break;
            case Action::Move: ui.QueuePointerMove(pointer.id, pointer.position); break;
            case Action::Up: ui.QueuePointerUp(pointer.id, pointer.position); break;
        }
    }
    _queue.clear();
}

}  // namespace app
