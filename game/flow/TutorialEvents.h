#pragma once
// Steps of the first-run tutorial, raised by the tutorial movement controller and shown by the
// game screen.

#include "engine/core/Event.h"

class TutorialEvents {
public:
    TutorialEvents() = delete;

    /// The player pressed while the tutorial waited before the overtake.
    static inline engine::Event<> OnOvertakeStarted;
    /// Time has come to a stop behind the first car; the player is asked to hold.
    static inline engine::Event<> OnBeforeOvertake;
    /// The finger changed at the wrong moment; time is frozen right after this.
    static inline engine::Event<> OnOvertakePause;
    /// The finger is back where the tutorial wants it; time runs again right after this.
    static inline engine::Event<> OnOvertakeResume;
    /// The overtaken car is gone; the player is asked to release.
    static inline engine::Event<> OnOvertakeFinished;
    /// The car is back in the safe lane; the tutorial is over for this level.
    static inline engine::Event<> OnTutorialFinished;
};
