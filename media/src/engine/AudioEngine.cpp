// Loads the SoundFont in the background, opens the output on first use and forwards the window
// thread's requests to the mixer.
#include "engine/AudioEngine.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <iostream>
#include <string>
#include <utility>

#include "files/WaveDecoder.h"
#include "format/StreamFormat.h"
#include "libraries/SoundLibraries.h"
#include "media/MediaError.h"
#include "synth/FluidLog.h"
#include "synth/SoundFontLocator.h"

namespace media {

namespace {

// More than any queue a server is asked to hold: a figure beyond it is not waited for.
constexpr std::chrono::microseconds kLongestQueueWait{300000};

}  // namespace

std::unique_ptr<TuneSynth> LoadSynth(const std::vector<std::filesystem::path>& candidates) {
    // Here, on the loading thread, rather than before the window shows.
    LoadSoundLibraries();
    const std::filesystem::path soundFont = FindSoundFont(candidates);
    if (soundFont.empty()) {
        throw MediaError(messages::kNoSoundFont, {});
    }
    return std::make_unique<TuneSynth>(soundFont, stream::kSampleRate);
}

AudioEngine::AudioEngine(std::vector<std::filesystem::path> soundFontCandidates,
                         std::unique_ptr<AudioOutput> output, SynthLoader loader,
                         LoadingStart start)
    : soundFontCandidates_(std::move(soundFontCandidates)),
      loadSynth_(std::move(loader)),
      output_(std::move(output)) {
    if (start == LoadingStart::kAtOnce) {
        BeginLoading();
    }
}

void AudioEngine::BeginLoading() {
    std::lock_guard lock(loadMutex_);
    if (!loadingBegun_) {
        StartLoading();
    }
}

AudioEngine::~AudioEngine() {
    // A load still under way is waited for first: it may start the output and install into the
    // mixer.
    if (loader_.joinable()) {
        loader_.join();
    }
    output_.reset();
    const std::string unshown = TakeUnshownFluidLog();
    if (!unshown.empty()) {
        std::cerr << unshown << '\n';
    }
}

void AudioEngine::StartOutput() {
    output_->Start(mixer_);
}

void AudioEngine::StartLoading() {
    // A previous loader has already let go of the lock for good: it only returns now.
    if (loader_.joinable()) {
        loader_.join();
    }
    loadingBegun_ = true;
    loading_ = true;
    loader_ = std::thread(&AudioEngine::Load, this);
}

void AudioEngine::Load() {
    std::unique_ptr<TuneSynth> synth;
    std::exception_ptr error;
    try {
        // The libraries first (LoadSynth finds them open): once they are in, the output may
        // start while the SoundFont loads.
        LoadSoundLibraries();
        OpenOutputOnceLibrariesAreIn();
        synth = loadSynth_(soundFontCandidates_);
        // Reading the SoundFont leaves megabytes of freed scratch in the heap, which stays
        // resident until given back.
        malloc_trim(0);
    } catch (...) {
        // Kept as it was thrown, for the window to translate.
        error = std::current_exception();
    }
    std::unique_lock lock(loadMutex_);
    std::optional<PendingTune> pending = std::exchange(pendingTune_, std::nullopt);
    if (!pending) {
        loadError_ = error;
    } else if (synth == nullptr) {
        pending->lateFailure({{}, error});
    }
    // The preparation reads samples from disk: it runs with the lock let go, so that a Run or a
    // tune handed over meanwhile never waits for it. A tune handed over meanwhile waits in
    // pendingTune_ (loading_ stays true until the end) and is prepared next, if the last one was
    // refused.
    while (pending && synth != nullptr && !mixer_.HasTune()) {
        lock.unlock();
        const MediaMessage refusal = synth->LoadTune(pending->tune);
        lock.lock();
        if (refusal.empty()) {
            mixer_.InstallTune(std::move(synth));
        } else {
            pending->lateFailure({refusal, nullptr});
        }
        pending = std::exchange(pendingTune_, std::nullopt);
    }
    loadedSynth_ = std::move(synth);
    loading_ = false;
    loadDone_.notify_all();
}

MediaMessage AudioEngine::InstallWithLoadedSynth(const MidiTune& tune) {
    MediaMessage refusal = loadedSynth_->LoadTune(tune);
    if (refusal.empty()) {
        mixer_.InstallTune(std::move(loadedSynth_));
    }
    return refusal;
}

MediaMessage AudioEngine::LoadTune(MidiTune tune, LateFailure lateFailure) {
    std::lock_guard lock(loadMutex_);
    if (mixer_.HasTune()) {
        return {};
    }
    if (loadedSynth_ != nullptr) {
        return InstallWithLoadedSynth(tune);
    }
    if (!loading_) {
        // Not begun yet: the tune begins it. Or the last load failed: its error is told once,
        // and the SoundFont is loaded again.
        const std::exception_ptr error = std::exchange(loadError_, nullptr);
        StartLoading();
        if (error != nullptr) {
            std::rethrow_exception(error);
        }
    }
    pendingTune_ = PendingTune{std::move(tune), std::move(lateFailure)};
    return {};
}

void AudioEngine::WaitForSoundFont() {
    BeginLoading();
    std::unique_lock lock(loadMutex_);
    loadDone_.wait(lock, [this] { return !loading_; });
}

void AudioEngine::OpenOutputOnceLibrariesAreIn() {
    std::lock_guard lock(loadMutex_);
    librariesLoaded_ = true;
    if (outputWanted_) {
        StartOutput();
    }
}

void AudioEngine::Run() {
    {
        // Starting the output's thread while the sound libraries load would wait for
        // the dynamic loader, which they hold: the loading thread starts it once they are in.
        std::lock_guard lock(loadMutex_);
        if (librariesLoaded_ || mixer_.HasTune()) {
            StartOutput();
        } else {
            outputWanted_ = true;
        }
    }
    mixer_.RequestRun();
}

void AudioEngine::Stop() {
    mixer_.RequestStop();
}

void AudioEngine::SetBalance(int balance) {
    mixer_.RequestBalance(balance);
}

void AudioEngine::SetRate(double rate) {
    mixer_.RequestRate(rate);
}

void AudioEngine::SetOneEar(bool oneEar) {
    mixer_.RequestOneEar(oneEar);
}

void AudioEngine::SetVolume(int volume) {
    mixer_.RequestVolume(volume);
}

std::optional<AudioEngine::Effect> AudioEngine::LoadEffect(const std::filesystem::path& file) {
    std::lock_guard lock(effectsMutex_);
    const auto known = effectsByFile_.find(file);
    if (known != effectsByFile_.end()) {
        return known->second;
    }
    std::vector<float> samples = DecodeWave(file);
    if (samples.empty()) {
        return std::nullopt;
    }
    const std::size_t frames = samples.size() / stream::kChannels;
    StartOutput();
    // effectsMutex_ keeps other loaders out; the audio thread sees the slot once it is whole.
    const std::optional<std::size_t> index = mixer_.Effects().Add(std::move(samples));
    if (!index) {
        return std::nullopt;
    }
    const Effect effect{*index, frames};
    effectsByFile_.emplace(file, effect);
    return effect;
}

void AudioEngine::PlayEffect(const Effect& effect, bool wait) {
    StartOutput();
    const std::uint64_t generation = mixer_.Effects().RequestPlay(effect.index);
    if (!wait) {
        return;
    }
    // The timeout only matters if the output stalls: a wait never hangs the window for good.
    const auto length = std::chrono::milliseconds(effect.frames * 1000 / stream::kSampleRate);
    if (mixer_.Effects().WaitUntilDone(generation, length + std::chrono::seconds(1))) {
        // Handed over in full: its end is heard once what the sound server holds ahead of it
        // has played, which with a long queue is a tenth of a second and more.
        const std::chrono::microseconds queued = output_->QueuedLatency();
        if (queued.count() > 0) {
            std::this_thread::sleep_for(std::min(queued, kLongestQueueWait));
        }
    }
}

}  // namespace media
