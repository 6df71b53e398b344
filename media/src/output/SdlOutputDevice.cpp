// Plays to the sound server's stream, or opens SDL's audio driver and device together, quietly
// when there is no sound system to find, and plays silently at a device's pace while there is
// none.
#include "output/SdlOutputDevice.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <stdlib.h>
#include <string.h>

#include "engine/Mixer.h"
#include "output/PulseSinkCheck.h"
#include "media/MediaError.h"

namespace media {

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// With no sound server, SDL's ALSA driver probes the server's ALSA plugin and the cards, and
// ALSA prints each failure on standard error. A failure here is an answer, not news: SDL reports
// it, and the output stays silent until the next attempt.
class QuietAlsa {
public:
    QuietAlsa() { snd_lib_error_set_handler(&IgnoreAlsaError); }
    // Null restores ALSA's own printing.
    ~QuietAlsa() { snd_lib_error_set_handler(nullptr); }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;
};

// SDL 2.26's PulseAudio driver crashes starting on a server without a sink; any other driver
// (disk, dummy, alsa) chosen by name is never asked.
bool PulseWouldCrash(const char* driverName) {
    const char* chosen = driverName != nullptr ? driverName : getenv("SDL_AUDIODRIVER");
    // The variable may name a list of drivers to try in turn.
    if (chosen != nullptr && chosen[0] != '\0' && strstr(chosen, "pulseaudio") == nullptr) {
        return false;
    }
    return PulseServerHasNoSink();
}

// The server's own stream is used where SDL would try PulseAudio first: no driver named, or
// PulseAudio named first. A test or a user naming another driver (disk, dummy, alsa) gets it.
bool ServerChosen(const char* driverName) {
    const char* chosen = driverName != nullptr ? driverName : getenv("SDL_AUDIODRIVER");
    return chosen == nullptr || chosen[0] == '\0' ||
           strncmp(chosen, "pulseaudio", strlen("pulseaudio")) == 0;
}

}  // namespace

SdlOutputDevice::SdlOutputDevice(const char* driverName, int framesPerBuffer,
                                 SDL_AudioCallback callback, void* userdata)
    : driverName_(driverName),
      framesPerBuffer_(framesPerBuffer),
      callback_(callback),
      userdata_(userdata),
      silent_(framesPerBuffer, Mixer::kSampleRate, callback, userdata) {}

SdlOutputDevice::~SdlOutputDevice() {
    Close();
}

bool SdlOutputDevice::OpenServer() {
    // The silent output feeds the mixer until the stream is about to: never both at once.
    const bool wasSilent = silent_.Running();
    silent_.Stop();
    onServer_ = server_.Play(callback_, userdata_);
    if (!onServer_) {
        lastError_ = server_.LastError();
        server_.Close();
        if (wasSilent) {
            silent_.Start();
        }
    }
    return onServer_;
}

bool SdlOutputDevice::OpenDefault() {
    try {
        return OpenSoundSystem();
    } catch (const MediaError& missingLibrary) {
        // A sound library that cannot be loaded is a broken install, told like any failed open:
        // the output plays silently and tries again.
        lastError_ = missingLibrary.what();
        return false;
    }
}

bool SdlOutputDevice::OpenSoundSystem() {
    // A lost device must go with its driver before the driver can look for a server again.
    CloseSdl();
    server_.Close();
    onServer_ = false;
    if (ServerChosen(driverName_)) {
        switch (server_.Connect()) {
            case PulseStream::Connection::Ready:
                return OpenServer();
            case PulseStream::Connection::NoSink:
                lastError_ = server_.LastError();
                server_.Close();
                return false;
            case PulseStream::Connection::NoServer:
                // SDL looks for another driver.
                server_.Close();
                break;
        }
    }
    if (PulseWouldCrash(driverName_)) {
        lastError_ = "The sound server has no output to play to.";
        return false;
    }
    QuietAlsa quiet;
    driverUp_ = SDL_AudioInit(driverName_) == 0;
    if (!driverUp_) {
        lastError_ = SDL_GetError();
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = Mixer::kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = Mixer::kChannels;
    wanted.samples = Uint16(framesPerBuffer_);
    wanted.callback = callback_;
    wanted.userdata = userdata_;
    // No changes allowed: SDL converts if the hardware differs, the mixer always sees this format.
    // The device opens paused: it calls back only once the silent output has stopped.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
        lastError_ = SDL_GetError();
        CloseSdl();
        return false;
    }
    silent_.Stop();
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool SdlOutputDevice::OpenSilent() {
    CloseSdl();
    server_.Close();
    onServer_ = false;
    silent_.Start();
    return true;
}

void SdlOutputDevice::Close() {
    silent_.Stop();
    server_.Close();
    onServer_ = false;
    CloseSdl();
}

void SdlOutputDevice::CloseSdl() {
    QuietAlsa quiet;
    if (device_ != 0) {
        // Waits for a callback in progress: the next output's callbacks never overlap this one's.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (driverUp_) {
        SDL_AudioQuit();
        driverUp_ = false;
    }
}

bool SdlOutputDevice::StillPlaying() {
    if (onServer_) {
        return server_.StillPlaying();
    }
    // SDL marks the device stopped when its driver reports it gone; the callback then keeps
    // running into a buffer nobody hears.
    return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING;
}

std::string SdlOutputDevice::Name() {
    if (onServer_) {
        // The server speaks PulseAudio's protocol, whichever it is.
        return "pulseaudio";
    }
    if (device_ == 0) {
        return silent_.Running() ? "silent" : "none";
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver != nullptr ? driver : "none";
}

}  // namespace media
