#pragma once
// What a script's wait_for looks at: the game as the trace has seen it, up to the end of the
// previous frame.

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/flow/LevelState.h"
#include "game/flow/ScreenTypes.h"

namespace app {

class ObservedGame {
public:
    [[nodiscard]] virtual LevelState State() const = 0;
    [[nodiscard]] virtual ScreenTypes Screen() const = 0;
    /// Times the game event of that trace name (e.g. "TutorialEvents.OnBeforeOvertake") has been
    /// raised so far; nullopt for a name that is not one of the events followed.
    [[nodiscard]] virtual std::optional<std::int64_t> TimesRaised(std::string_view eventName) const = 0;

protected:
    ~ObservedGame() = default;
};

}  // namespace app
