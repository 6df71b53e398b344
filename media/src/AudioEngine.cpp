// Loads the SoundFont in the background, opens the output on first use and forwards the window
// thread's requests to the mixer.
#include "AudioEngine.h"

#include <chrono>
#include <iostream>
#include <string>

#include "FluidLog.h"
#include "SdlAudioOutput.h"
#include "SoundFontLocator.h"
#include "WaveDecoder.h"
#include "media/MediaError.h"

namespace media {

namespace {

std::unique_ptr<TuneSynth> LoadSynth(const std::vector<std::filesystem::path>& candidates) {
    const std::filesystem::path soundFont = FindSoundFont(candidates);
    if (soundFont.empty()) {
        throw MediaError(
            "No General MIDI SoundFont was found to play the tune. Install the Debian package "
            "timgm6mb-soundfont.");
    }
    return std::make_unique<TuneSynth>(soundFont, Mixer::kSampleRate);
}

}  // namespace

AudioEngine::AudioEngine()
    : AudioEngine(DefaultSoundFontCandidates(), std::make_unique<SdlAudioOutput>()) {}

AudioEngine::AudioEngine(std::vector<std::filesystem::path> soundFontCandidates,
                         std::unique_ptr<AudioOutput> output)
    : soundFontCandidates_(std::move(soundFontCandidates)),
      // The copy keeps the loading thread off the engine's members.
      loadingSynth_(std::async(std::launch::async, LoadSynth, soundFontCandidates_)),
      output_(std::move(output)) {}

AudioEngine::~AudioEngine() {
    output_.reset();
    const std::string unshown = TakeUnshownFluidLog();
    if (!unshown.empty()) {
        std::cerr << unshown << '\n';
    }
}

void AudioEngine::StartOutput() {
    output_->Start(mixer_);
}

std::unique_ptr<TuneSynth> AudioEngine::TakeSynth() {
    if (spareSynth_ != nullptr) {
        return std::move(spareSynth_);
    }
    if (loadingSynth_.valid()) {
        // Rethrows the load's MediaError; the next call then tries again.
        return loadingSynth_.get();
    }
    return LoadSynth(soundFontCandidates_);
}

std::string AudioEngine::LoadTune(const MidiTune& tune) {
    if (mixer_.HasTune()) {
        return "";
    }
    std::unique_ptr<TuneSynth> synth = TakeSynth();
    std::string refusal = synth->LoadTune(tune);
    if (!refusal.empty()) {
        spareSynth_ = std::move(synth);
        return refusal;
    }
    mixer_.InstallTune(std::move(synth));
    return "";
}

void AudioEngine::Run() {
    StartOutput();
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
    const std::size_t frames = samples.size() / Mixer::kChannels;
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
    const auto length = std::chrono::milliseconds(effect.frames * 1000 / Mixer::kSampleRate);
    mixer_.Effects().WaitUntilDone(generation, length + std::chrono::seconds(1));
}

}  // namespace media
