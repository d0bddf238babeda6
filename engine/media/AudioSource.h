#pragma once
// A sound played from its object's position. The engine keeps the playback clock, so headless runs
// know what plays as windowed ones do; an audio backend follows IsPlaying, PlaybackPosition, Pitch
// and Volume.
//
// The clock runs on unscaled time × pitch: sound is heard in real time and is not slowed or
// frozen by the game's time scale.

#include <string>

#include "engine/scene/Component.h"

namespace engine {

struct AudioClip {
    std::string name;     ///< the sound resource, e.g. "engine_loop"
    float length = 0.0f;  ///< seconds at pitch 1
};

class AudioSource final : public Component {
public:
    [[nodiscard]] const AudioClip& Clip() const { return _clip; }
    /// Stops what was playing.
    void SetClip(AudioClip clip);

    [[nodiscard]] bool IsLooping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    /// 0 (silent) to 1 (full); clamped.
    [[nodiscard]] float Volume() const { return _volume; }
    void SetVolume(float volume);
    /// Playback speed factor, 1 for normal; it raises the tone and shortens the clip alike.
    /// Negative values are clamped to 0 (paused).
    [[nodiscard]] float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    /// Play whenever the component is switched on.
    [[nodiscard]] bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }

    /// Plays from the start (again, if already playing); ignored while the component is off.
    void Play();
    /// Stops and rewinds.
    void Stop();
    /// A non-looping clip stops by itself at its end; one without a positive length ends at once.
    [[nodiscard]] bool IsPlaying() const { return _playing; }
    /// Seconds into the clip, 0..length.
    [[nodiscard]] float PlaybackPosition() const { return _position; }

protected:
    void OnEnable() override;
    /// Switching the source off stops it.
    void OnDisable() override;
    void Update() override;

private:
    AudioClip _clip;
    bool _looping = false;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _playOnAwake = false;
    bool _playing = false;
    float _position = 0.0f;
};

}  // namespace engine
