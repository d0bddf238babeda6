#include "engine/backend/audio/SoundBank.h"

#include <AL/al.h>

namespace engine {

namespace {

SoundBank::BufferId Upload(const Pcm16& pcm) {
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(pcm[0])),
                 kSynthesisSampleRate);
    return buffer;
}

// A page built without threads makes each sound at the upload instead: waiting there for a
// worker that cannot run would hang it.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr std::launch kSynthesis = std::launch::deferred;
#else
constexpr std::launch kSynthesis = std::launch::async;
#endif

}  // namespace

SoundBank::SoundBank()
    : _entries{{
          {"engine_loop", std::async(kSynthesis, SynthesiseEngineLoop)},
          {"crash", std::async(kSynthesis, SynthesiseCrash)},
          {"explosion", std::async(kSynthesis, SynthesiseExplosion)},
      }} {}

SoundBank::~SoundBank() {
    // A sound still being made when the bank goes is waited for (its future's end does so).
    for (const Entry& entry : _entries) {
        if (entry.buffer != 0) alDeleteBuffers(1, &entry.buffer);
    }
}

void SoundBank::UploadAll() {
    for (Entry& entry : _entries) entry.buffer = Upload(entry.made.get());
    _uploaded = true;
}

SoundBank::BufferId SoundBank::Find(std::string_view clipName) {
    if (!_uploaded) UploadAll();
    for (const Entry& entry : _entries) {
        if (entry.clipName == clipName) return entry.buffer;
    }
    return 0;
}

}  // namespace engine
