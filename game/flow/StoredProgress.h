#pragma once
// The types the game keeps its progress under. A value of the other type (written by another
// tool, or by hand) would read as the default and be overwritten at the next change, so the game
// checks them before play begins.

#include <string>
#include <vector>

namespace engine {
class Prefs;
}

class StoredProgress {
public:
    StoredProgress() = delete;

    /// One line per progress key that holds a value of the wrong type; empty when all are sound.
    [[nodiscard]] static std::vector<std::string> FindMistypedValues(const engine::Prefs& prefs);
};
