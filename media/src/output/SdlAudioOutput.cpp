// Opens the audio output off the calling thread, feeds it from the mixer and reopens it whenever
// the sound system takes it away.
#include "output/SdlAudioOutput.h"

#include <errno.h>

#include <iostream>

#include "output/OutputRecovery.h"
#include "output/SdlOutputDevice.h"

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
    : SdlAudioOutput([driverName, framesPerBuffer](SDL_AudioCallback callback, void* userdata) {
          return std::make_unique<SdlOutputDevice>(driverName, framesPerBuffer, callback, userdata);
      }) {}

SdlAudioOutput::SdlAudioOutput(DeviceMaker makeDevice) : makeDevice_(std::move(makeDevice)) {}

SdlAudioOutput::~SdlAudioOutput() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    // The thread closes the device, which waits for a block in progress: the mixer outlives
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
    // Every effect and every Run comes here: after the first, nothing but this load.
    if (started_.exchange(true)) {
        return;
    }
    thread_ = std::thread(&SdlAudioOutput::Follow, this, std::ref(mixer));
}

void SdlAudioOutput::Publish(const std::string& driver) {
    {
        std::lock_guard lock(mutex_);
        opened_ = true;
        driver_ = driver;
    }
    changed_.notify_all();
}

void SdlAudioOutput::Follow(Mixer& mixer) {
    std::unique_ptr<OutputDevice> device = makeDevice_(&SdlAudioOutput::Callback, &mixer);
    {
        std::lock_guard lock(mutex_);
        device_ = device.get();
    }
    OutputRecovery recovery(*device, TellUser);
    if (!recovery.Open(OutputRecovery::Clock::now())) {
        // Not even the silent output: the programs run on without sound, and retry.
        TellUser("no audio output could be opened: " + device->LastError());
    }
    Publish(device->Name());
    std::unique_lock lock(mutex_);
    while (!changed_.wait_for(lock, kWatchInterval, [this] { return ending_; })) {
        lock.unlock();
        recovery.Check(OutputRecovery::Clock::now());
        const std::string driver = device->Name();
        lock.lock();
        driver_ = driver;
    }
    device_ = nullptr;
    lock.unlock();
    device->Close();
}

std::string SdlAudioOutput::DriverName() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return opened_ || !started_; });
    return driver_;
}

std::chrono::microseconds SdlAudioOutput::QueuedLatency() {
    std::lock_guard lock(mutex_);
    return device_ != nullptr ? device_->QueuedLatency() : std::chrono::microseconds(-1);
}

}  // namespace media
