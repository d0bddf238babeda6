#include "engine/backend/audio/AudioDevice.h"

#include <AL/alc.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

namespace engine {

namespace {

#ifndef __EMSCRIPTEN__
bool HasEntryStartingWith(const std::filesystem::path& folder, std::string_view prefix) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().filename().string().starts_with(prefix)) return true;
    }
    return false;
}

/// A sound server or a sound card someone could hear. Generous on purpose: a wrong "yes" only
/// costs the attempt to open it, a wrong "no" would silence a game that could be heard.
bool MachineHasSoundOutput() {
    if (std::getenv("PULSE_SERVER")) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        std::error_code error;
        const std::filesystem::path folder(runtime);
        if (std::filesystem::exists(folder / "pulse" / "native", error)) return true;
        if (HasEntryStartingWith(folder, "pipewire-")) return true;
    }
    return HasEntryStartingWith("/dev/snd", "pcm");
}

/// Chooses OpenAL Soft's null output where nothing could be heard, so that everything but the
/// speaker still runs; a driver list set by the player or a test is left alone.
void ChooseNullOutputWhereNothingPlays(std::ostream& warnings) {
    if (std::getenv("ALSOFT_DRIVERS") || MachineHasSoundOutput()) return;
    setenv("ALSOFT_DRIVERS", "null", 0);
    warnings << "audio: no sound server or sound card found; the game runs silent\n";
}
#endif

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(std::ostream& warnings, const char* deviceName) {
#ifndef __EMSCRIPTEN__
    ChooseNullOutputWhereNothingPlays(warnings);
#endif
    ALCdevice* device = alcOpenDevice(deviceName);
    if (!device) {
        warnings << "audio: cannot open the sound output \"" << (deviceName ? deviceName : "default")
                 << "\"; the game runs silent (check the sound server or set ALSOFT_DRIVERS)\n";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        warnings << "audio: the sound output \"" << alcGetString(device, ALC_DEVICE_SPECIFIER)
                 << "\" opened but refused a mixing context; the game runs silent\n";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<AudioDevice>(new AudioDevice(device, context));
}

AudioDevice::~AudioDevice() {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
}

}  // namespace engine
