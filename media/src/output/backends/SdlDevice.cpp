// Opens SDL's audio driver and device together, quietly when there is no sound system to find.
#include "output/backends/SdlDevice.h"

#include "format/StreamFormat.h"
#include "libraries/AlsaLibrary.h"
#include "libraries/SdlLibrary.h"
#include "output/backends/PulseSinkCheck.h"

namespace media {

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// With no sound server, SDL's ALSA driver probes the server's ALSA plugin and the cards, and
// ALSA prints each failure on standard error. A failure here is an answer, not news: SDL reports
// it, and the output stays silent until the next attempt.
class QuietAlsa {
public:
    QuietAlsa() { Set(&IgnoreAlsaError); }
    // Null restores ALSA's own printing.
    ~QuietAlsa() { Set(nullptr); }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    static void Set(snd_lib_error_handler_t handler) {
        alsa::Load();
        if (alsa::snd_lib_error_set_handler != nullptr) {
            alsa::snd_lib_error_set_handler(handler);
        }
    }
};

}  // namespace

SdlDevice::SdlDevice(std::string driverName, bool asksServer, int framesPerBuffer,
                     BlockSource& source)
    : driverName_(std::move(driverName)),
      asksServer_(asksServer),
      framesPerBuffer_(framesPerBuffer),
      source_(source) {}

SdlDevice::~SdlDevice() {
    Close();
}

void SdlDevice::Callback(void* source, std::uint8_t* stream, int length) {
    const int frames = length / int(sizeof(float) * stream::kChannels);
    static_cast<BlockSource*>(source)->Render(reinterpret_cast<float*>(stream), frames);
}

Backend::Found SdlDevice::Open() {
    sdl::Load();
    // SDL 2.26's PulseAudio driver crashes starting on a server without a sink.
    if (asksServer_ && PulseServerHasNoSink()) {
        lastError_ = "The sound server has no output to play to.";
        return Found::kRefused;
    }
    QuietAlsa quiet;
    driverUp_ = sdl::SDL_AudioInit(driverName_.empty() ? nullptr : driverName_.c_str()) == 0;
    if (!driverUp_) {
        lastError_ = sdl::SDL_GetError();
        return Found::kAbsent;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = stream::kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = stream::kChannels;
    wanted.samples = Uint16(framesPerBuffer_);
    wanted.callback = &SdlDevice::Callback;
    wanted.userdata = &source_;
    // No changes allowed: SDL converts if the hardware differs, the mixer always sees this format.
    // The device opens paused: it calls back only once Start has been asked for.
    device_ = sdl::SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
        lastError_ = sdl::SDL_GetError();
        Close();
        return Found::kAbsent;
    }
    return Found::kReady;
}

bool SdlDevice::Start() {
    sdl::SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlDevice::Close() {
    if (device_ == 0 && !driverUp_) {
        return;
    }
    QuietAlsa quiet;
    if (device_ != 0) {
        // Waits for a callback in progress: the next output's callbacks never overlap this one's.
        sdl::SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (driverUp_) {
        sdl::SDL_AudioQuit();
        driverUp_ = false;
    }
}

bool SdlDevice::StillPlaying() {
    // SDL marks the device stopped when its driver reports it gone; the callback then keeps
    // running into a buffer nobody hears.
    return device_ != 0 && sdl::SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING;
}

std::string SdlDevice::Name() {
    if (device_ == 0) {
        return "none";
    }
    // An SDL that cannot name its driver is named itself.
    const char* driver =
        sdl::SDL_GetCurrentAudioDriver != nullptr ? sdl::SDL_GetCurrentAudioDriver() : nullptr;
    return driver != nullptr ? driver : "sdl";
}

}  // namespace media
