#include "engine/backend/audio/SoundBank.h"

#include <AL/al.h>

#include "engine/backend/audio/SoundSynthesis.h"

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

SoundBank::SoundBank()
    : _entries{{
          {"engine_loop", Upload(SynthesiseEngineLoop())},
          {"crash", Upload(SynthesiseCrash())},
          {"explosion", Upload(SynthesiseExplosion())},
      }} {}

SoundBank::~SoundBank() {
    for (const Entry& entry : _entries) alDeleteBuffers(1, &entry.buffer);
}

SoundBank::BufferId SoundBank::Find(std::string_view clipName) const {
    for (const Entry& entry : _entries) {
        if (entry.clipName == clipName) return entry.buffer;
    }
    return 0;
}

}  // namespace engine
