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

}  // namespace

// Without threads (a browser build without them) std::async runs each synthesis at the upload.
SoundBank::SoundBank()
    : _entries{{
          {"engine_loop", std::async(SynthesiseEngineLoop)},
          {"crash", std::async(SynthesiseCrash)},
          {"explosion", std::async(SynthesiseExplosion)},
      }} {}

SoundBank::~SoundBank() {
    // Sounds never asked for are still waited for (a future's end does), but never uploaded.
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
