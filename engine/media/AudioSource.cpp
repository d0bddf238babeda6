/*
 * Keeps a playback clock for one clip: Play starts it at zero, Update advances it, and Stop, a new
 * clip or disabling the component halts and rewinds it.
 */
#include "engine/media/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

void AudioSource::SetClip(AudioClip clip) {
    Stop();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) { _volume = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::SetPitch(float pitch) { _pitch = std::max(pitch, 0.0f); }

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) return;
    _playing = true;
    _position = 0.0f;
}

void AudioSource::Stop() {
    _playing = false;
    _position = 0.0f;
}

void AudioSource::OnEnable() {
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    if (!_playing) return;
    _position += GetTime().UnscaledDeltaTime() * _pitch;
    if (_position < _clip.length) return;
    if (_looping && _clip.length > 0.0f) {
        // The remainder keeps the overshoot, so loops stay in time: in a 2 s clip, 2.3 s wraps to
        // 0.3 s.
        _position = std::fmod(_position, _clip.length);
    } else {
        Stop();
    }
}

}  // namespace engine
