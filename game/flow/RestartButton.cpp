/*
 * Turns the button press into the game-wide restart event.
 */
#include "game/flow/RestartButton.h"

#include "game/flow/GameEvents.h"

void RestartButton::Clicked() { GameEvents::OnLevelRestarted.Raise(); }
