#pragma once
// The OpenAL buffers of the synthesised sounds, found by the clip names content gives an
// engine::AudioSource ("engine_loop", "crash", "explosion"). Needs a current OpenAL context for
// its whole life.
//
// The sounds are made on worker threads (where there are any) from the moment the bank is built
// and uploaded when the first is asked for, so that making them overlaps the rest of the start-up
// (the window, the content) instead of adding to it.

#include <array>
#include <future>
#include <string_view>

#include "engine/backend/audio/SoundSynthesis.h"

namespace engine {

class SoundBank {
public:
    using BufferId = unsigned int;  ///< an OpenAL buffer name; 0 is none

    /// Starts synthesising every sound.
    SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;
    ~SoundBank();

    /// The buffer of the clip named `clipName`, or 0 when the bank has no such sound. The first
    /// call waits for the sounds still being made and uploads them all.
    [[nodiscard]] BufferId Find(std::string_view clipName);

private:
    struct Entry {
        std::string_view clipName;
        std::future<Pcm16> made;
        BufferId buffer = 0;
    };

    void UploadAll();

    std::array<Entry, 3> _entries;
    bool _uploaded = false;
};

}  // namespace engine
