#pragma once
// The player's choice to silence the game. It lives in the persistent store so that it outlasts
// the session: an integer under KEY, 1 while muted; an absent key means sound on.

#include <string>

namespace engine {

class Prefs;

class MuteSetting {
public:
    MuteSetting() = delete;

    static inline const std::string KEY{"sound_muted"};

    [[nodiscard]] static bool Read(const Prefs& prefs);
    static void Write(Prefs& prefs, bool muted);
};

}  // namespace engine
