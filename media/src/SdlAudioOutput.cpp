// Opens the SDL audio device off the calling thread, feeds it from the mixer and reopens it
// whenever the sound system takes it away.
#include "SdlAudioOutput.h"

#include <errno.h>

#include <chrono>
#include <iostream>

namespace media {

namespace {

// How soon a lost device is noticed: a small part of the two seconds within which sound must
// be back, and a cheap look at a flag.
constexpr std::chrono::milliseconds kWatchInterval{100};

void TellUser(const std::string& line) {
    std::cerr << program_invocation_short_name << ": " << line << std::endl;
}

}  // namespace

SdlAudioOutput::SdlAudioOutput(const char* driverName, int framesPerBuffer)
    : driverName_(driverName), framesPerBuffer_(framesPerBuffer) {}

SdlAudioOutput::~SdlAudioOutput() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    // The thread closes the device, which waits for a callback in progress: the mixer outlives
    // every use of it.
    if (thread_.joinable()) {
        thread_.join();
    }
}

void SdlAudioOutput::Callback(void* mixer, Uint8* stream, int length) {
    const int frames = length / int(sizeof(float) * Mixer::kChannels);
    static_cast<Mixer*>(mixer)->Render(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioOutput::Start(Mixer& mixer) {
    std::lock_guard lock(mutex_);
    if (started_) {
        return;
    }
    started_ = true;
    thread_ = std::thread(&SdlAudioOutput::Follow, this, std::ref(mixer));
}

void SdlAudioOutput::Follow(Mixer& mixer) {
    std::unique_lock lock(mutex_);
    device_ = std::make_unique<SdlOutputDevice>(driverName_, framesPerBuffer_,
                                                &SdlAudioOutput::Callback, &mixer);
    OutputRecovery recovery(*device_, TellUser);
    if (!recovery.Open(OutputRecovery::Clock::now())) {
        // Not even the silent output: the programs run on without sound, and retry.
        TellUser("no audio output could be opened: " + device_->LastError());
    }
    opened_ = true;
    changed_.notify_all();
    while (!changed_.wait_for(lock, kWatchInterval, [this] { return ending_; })) {
        recovery.Check(OutputRecovery::Clock::now());
    }
    device_->Close();
}

std::string SdlAudioOutput::DriverName() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return opened_ || !started_; });
    return device_ != nullptr ? device_->Name() : "none";
}

}  // namespace media
