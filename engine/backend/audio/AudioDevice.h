#pragma once
// The sound output device and its OpenAL context, current for as long as this object lives.
// Only core OpenAL 1.1 calls, which the browser's built-in implementation provides too.

#include <AL/alc.h>

#include <iosfwd>
#include <memory>

namespace engine {

class AudioDevice {
public:
    /// Opens `deviceName` (nullptr: the system's default output) and makes its context current.
    /// Where the machine has no sound output at all, the null output is chosen before the first
    /// OpenAL call (OpenAL Soft picks its driver once per process and cannot fall back later).
    /// On failure writes one line to `warnings` and returns nullptr: the game then runs silent.
    static std::unique_ptr<AudioDevice> Open(std::ostream& warnings, const char* deviceName);

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

private:
    AudioDevice(ALCdevice* device, ALCcontext* context) : _device(device), _context(context) {}

    ALCdevice* _device;
    ALCcontext* _context;
};

}  // namespace engine
