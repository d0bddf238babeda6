#include "engine/backend/audio/AudioVoice.h"

#include <AL/al.h>

#include <algorithm>

#include "engine/media/AudioSource.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

/// Long enough to round a tone off without a click, short enough to read as a stop.
constexpr float kReleaseSeconds = 0.06f;
/// Distance within which a sound plays at full volume; beyond, it falls off inversely. The
/// driving camera sits a few metres behind the car, so the engine stays at full volume.
constexpr float kFullVolumeDistance = 12.0f;
constexpr float kSilentBeyond = 500.0f;

ALint SourceState(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

}  // namespace

AudioVoice::AudioVoice() {
    alGenSources(1, &_source);
    alSourcef(_source, AL_REFERENCE_DISTANCE, kFullVolumeDistance);
    alSourcef(_source, AL_MAX_DISTANCE, kSilentBeyond);
}

AudioVoice::~AudioVoice() {
    alSourceStop(_source);
    alDeleteSources(1, &_source);
}

bool AudioVoice::Follows(const AudioSource& source) const {
    return _phase == Phase::Following && _followed.Get() == &source;
}

void AudioVoice::Start(AudioSource& source, SoundBank::BufferId buffer) {
    alSourceStop(_source);
    alSourcei(_source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(_source, AL_LOOPING, source.IsLooping() ? AL_TRUE : AL_FALSE);
    alSourcef(_source, AL_SEC_OFFSET, source.PlaybackPosition());
    alSourcePlay(_source);
    _phase = Phase::Following;
    _followed = source;
    _lastPosition = source.PlaybackPosition();
    Follow(source);
}

void AudioVoice::Follow(const AudioSource& source) {
    if (!source.IsLooping() && source.PlaybackPosition() < _lastPosition) {
        alSourceRewind(_source);
        alSourcePlay(_source);
    }
    _lastPosition = source.PlaybackPosition();

    _volume = source.Volume();
    alSourcef(_source, AL_GAIN, _volume);
    const Vector3 position = ToOpenAlSpace(source.GetTransform().Position());
    alSource3f(_source, AL_POSITION, position.x, position.y, position.z);

    // OpenAL takes no pitch of 0; the engine means a stopped clock by it. A one-shot the device
    // has finished is left finished.
    const ALint state = SourceState(_source);
    if (source.Pitch() <= 0.0f) {
        if (state == AL_PLAYING) alSourcePause(_source);
        return;
    }
    alSourcef(_source, AL_PITCH, source.Pitch());
    if (state == AL_PAUSED) alSourcePlay(_source);
}

void AudioVoice::Release() {
    if (_phase == Phase::Following) _phase = Phase::Releasing;
    _followed.Reset();
}

void AudioVoice::Advance(float unscaledDt) {
    if (_phase != Phase::Releasing) return;
    _volume = std::max(0.0f, _volume - unscaledDt / kReleaseSeconds);
    if (_volume <= 0.0f || SourceState(_source) == AL_STOPPED) {
        Stop();
        return;
    }
    alSourcef(_source, AL_GAIN, _volume);
}

void AudioVoice::Stop() {
    alSourceStop(_source);
    alSourcei(_source, AL_BUFFER, 0);
    _phase = Phase::Free;
}

float AudioVoice::DevicePitch() const {
    ALfloat pitch = 0.0f;
    alGetSourcef(_source, AL_PITCH, &pitch);
    return pitch;
}

bool AudioVoice::DeviceIsPlaying() const { return SourceState(_source) == AL_PLAYING; }

}  // namespace engine
