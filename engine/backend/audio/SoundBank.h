#pragma once
// The OpenAL buffers of the synthesised sounds, found by the clip names content gives an
// engine::AudioSource ("engine_loop", "crash", "explosion"). Needs a current OpenAL context for
// its whole life.

#include <array>
#include <string_view>

namespace engine {

class SoundBank {
public:
    using BufferId = unsigned int;  ///< an OpenAL buffer name; 0 is none

    /// Synthesises every sound and uploads it.
    SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;
    ~SoundBank();

    /// The buffer of the clip named `clipName`, or 0 when the bank has no such sound.
    [[nodiscard]] BufferId Find(std::string_view clipName) const;

private:
    struct Entry {
        std::string_view clipName;
        BufferId buffer = 0;
    };

    std::array<Entry, 3> _entries;
};

}  // namespace engine
