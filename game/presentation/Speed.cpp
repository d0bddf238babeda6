/*
 * Prints the movement model's speed on a label: the level-started event supplies the model, and
 * later updates read its speed afresh.
 */
#include "game/presentation/Speed.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/flow/GameEvents.h"
#include "game/flow/Level.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovementController.h"

void Speed::OnEnable() { GameEvents::OnLevelStarted.Subscribe<&Speed::GameEvents_OnLevelStarted>(this); }

void Speed::OnDisable() { GameEvents::OnLevelStarted.Unsubscribe<&Speed::GameEvents_OnLevelStarted>(this); }

void Speed::GameEvents_OnLevelStarted(Level* level) {
    const PlayerController* playerController = level ? level->PlayerController() : nullptr;
    // An event without a level or a player controller leaves the earlier movement model in place.
    if (!playerController) return;
    _movementController = playerController->GetGameObject().GetComponent<PlayerMovementController>();
}

// For example, a speed of 10 gives 22.4 and shows as 22.
void Speed::Update() {
    const PlayerMovementController* movement = _movementController.Get();
    engine::Text* label = _speedText.Get();
    if (!movement || !label) return;
    // A short number stays in the string's own buffer: no allocation per frame.
    label->SetText(std::to_string(static_cast<int>(movement->Speed() * kReadoutFactor)));
}
