/*
 * Keeps a marker in step with one level at a time, moving it on progress events rather than every
 * frame. Enabling binds the current level and listens for later ones; disabling drops both
 * subscriptions.
 */
#include "game/flow/GUIProgressBar.h"

#include "engine/math/Interpolation.h"
#include "engine/scene/Transform.h"
#include "game/flow/GameController.h"
#include "game/flow/GameEvents.h"
#include "game/flow/Level.h"

void GUIProgressBar::OnEnable() {
    // A level that started while the bar was disabled raised its event unheard, so it is fetched
    // here.
    if (Level* level = GameController::Instance().Level()) BindLevel(*level);
    GameEvents::OnLevelStarted.Subscribe<&GUIProgressBar::GameEvents_OnLevelStarted>(this);
}

void GUIProgressBar::OnDisable() {
    UnbindLevel();
    GameEvents::OnLevelStarted.Unsubscribe<&GUIProgressBar::GameEvents_OnLevelStarted>(this);
}

void GUIProgressBar::GameEvents_OnLevelStarted(Level* level) {
    if (level) BindLevel(*level);
}

void GUIProgressBar::_level_OnCurrentProgressChanged(float progress) { PlaceMarker(progress); }

void GUIProgressBar::BindLevel(Level& level) {
    // Unbinding first keeps a level that is bound twice, on enable and again on its start event,
    // from being subscribed twice.
    UnbindLevel();
    _level = &level;
    level.OnCurrentProgressChanged.Subscribe<&GUIProgressBar::_level_OnCurrentProgressChanged>(this);
    // The event reports only changes, so the present progress is placed at once.
    PlaceMarker(level.CurrentProgress());
}

void GUIProgressBar::UnbindLevel() {
    if (_level) _level->OnCurrentProgressChanged.Unsubscribe<&GUIProgressBar::_level_OnCurrentProgressChanged>(this);
    _level.Reset();
}

void GUIProgressBar::PlaceMarker(float progress) {
    if (!_movingTransform || !_minPositionTransform || !_maxPositionTransform) return;
    // With ends at x 100 and 300, progress 0.25 puts the marker at x 150.
    _movingTransform->SetPosition(
        engine::Lerp(_minPositionTransform->Position(), _maxPositionTransform->Position(), progress));
}
