#pragma once
// The player's finger on the screen, as the game screen announces it.

#include "game/player/GameScreen.h"

inline void PressFinger() { GameScreen::OnActivityChanged.Raise(true); }
inline void LiftFinger() { GameScreen::OnActivityChanged.Raise(false); }
