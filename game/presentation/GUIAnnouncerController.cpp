/*
 * Turns combo-count notifications into animator triggers and label text, listening from OnEnable
 * until OnDisable. _isComboActive carries the state between notifications, so that the same
 * positive count can either spawn or bounce the announcement. Counts of 1, 2, 0, 0 give Spawn,
 * Bounce, Fade and then nothing.
 */
#include "game/presentation/GUIAnnouncerController.h"

#include <string>

#include "engine/media/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerComboController.h"
#include "game/player/PlayerController.h"

void GUIAnnouncerController::OnEnable() {
    // Animator and flag go back together; a flag left true from an earlier enabling would make the
    // first overtake bounce instead of spawn.
    SetTrigger(kResetTrigger);
    _isComboActive = false;
    _playerComboController = PlayerController::Instance().GetGameObject().GetComponent<PlayerComboController>();
    if (PlayerComboController* combo = _playerComboController.Get()) {
        combo->OnCurrentComboChanged.Subscribe<&GUIAnnouncerController::_playerComboController_OnCurrentComboChanged>(this);
    }
}

void GUIAnnouncerController::OnDisable() {
    // Uses the reference stored on enabling, so the handler is removed from the same object it was
    // added to.
    if (PlayerComboController* combo = _playerComboController.Get()) {
        combo->OnCurrentComboChanged.Unsubscribe<&GUIAnnouncerController::_playerComboController_OnCurrentComboChanged>(this);
    }
}

void GUIAnnouncerController::_playerComboController_OnCurrentComboChanged(int combo) {
    if (combo > 0) {
        if (engine::Text* label = _comboLabel.Get()) label->SetText(std::string(kComboPrefix) + std::to_string(combo));
        if (_isComboActive) {
            SetTrigger(kBounceTrigger);
        } else {
            SetTrigger(kSpawnTrigger);
            _isComboActive = true;
        }
    } else if (_isComboActive) {
        _isComboActive = false;
        SetTrigger(kFadeTrigger);
    }
}

void GUIAnnouncerController::SetTrigger(std::string_view trigger) {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(trigger);
}
