#pragma once
// Game-wide happenings, for subsystems that hold no reference to one another. Raisers may raise
// with no listeners; listeners subscribe when enabled or initialised and unsubscribe when
// disabled or deinitialised.

#include <string>

#include "engine/core/Event.h"

class Level;
class IPlayerUpgrade;

class GameEvents {
public:
    GameEvents() = delete;

    /// Reserved in the hub's contract; the game itself neither raises nor handles it.
    static inline engine::Event<> OnGameStopped;
    /// The level's finish sequence ended: raised after the state became Finished and before the
    /// stored level index is advanced, so listeners still read the old index.
    static inline engine::Event<Level*> OnLevelFinished;
    /// Tear the level attempt down and build the next one (the same level unless the index moved).
    static inline engine::Event<> OnLevelRestarted;
    /// The drive began: raised after the level's own OnLevelStarted, before its state becomes Move.
    static inline engine::Event<Level*> OnLevelStarted;
    /// The soft currency balance was stored; the payload is the new balance.
    static inline engine::Event<int> OnSoftCurrencyChanged;
    /// An upgrade levelled up, after its own OnUpgraded; its Level() already shows the new level.
    static inline engine::Event<IPlayerUpgrade*> OnUpgradeDone;
    /// First build of an installation: the remote control type, right after it was stored.
    static inline engine::Event<const std::string&> OnControlTypeConfigured;
    /// Reserved in the hub's contract: overtakes travel as the clearing controller's own event.
    static inline engine::Event<> OnCarOvertaked;
    /// Reserved in the hub's contract: crashes travel as the movement controller's own event.
    static inline engine::Event<> OnCrashed;
    /// Show (true) or hide (false) the hold-to-overtake hint of the game screen.
    static inline engine::Event<bool> OnTutorialActivityChanged;
};
