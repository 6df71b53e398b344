// The process's one audio engine: the output, the tune's synthesiser and the effect slot.
#pragma once

#include <cstddef>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "AudioOutput.h"
#include "Mixer.h"
#include "MixerObserver.h"

namespace media {

// Nothing heavy happens on the constructing thread, so a window shows at once: the SoundFont
// starts loading on a thread of its own as the engine is made, and the first tune waits for it;
// the output opens, on a thread of its own, with the first tune or effect. The tune's calls come
// from the window thread; effects may also be played from another thread.
class AudioEngine {
public:
    // The SDL device and the system's SoundFonts.
    AudioEngine();
    // Another output (tests pull blocks offline) or another SoundFont search list.
    AudioEngine(std::vector<std::filesystem::path> soundFontCandidates,
                std::unique_ptr<AudioOutput> output);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Waits for the SoundFont and hands the tune to the audio thread; later calls do nothing.
    // Throws MediaError when no General MIDI SoundFont is found or it cannot be loaded.
    void LoadTune(const std::vector<unsigned char>& midi);
    bool HasTune() const { return mixer_.HasTune(); }

    // Requests heard from the next block on.
    void Run();
    void Stop();
    void SetBalance(int balance);
    void SetRate(double rate);
    // Gathers the requests until Release, which hands them to the audio thread together.
    void HoldRequests() { mixer_.HoldRequests(); }
    void ReleaseRequests() { mixer_.ReleaseRequests(); }
    bool RequestsHeld() const { return mixer_.RequestsHeld(); }

    // Decodes a WAVE file once and keeps it; nothing when it cannot be decoded.
    struct Effect {
        std::size_t index;
        std::size_t frames;
    };
    std::optional<Effect> LoadEffect(const std::filesystem::path& file);
    // Cuts off the effect playing and starts this one; with wait, returns once it has been
    // handed to the device in full, or cut off by a newer one.
    void PlayEffect(const Effect& effect, bool wait);

    // Null (the default) for none; see MixerObserver.
    void SetObserver(MixerObserver* observer) { mixer_.SetObserver(observer); }

private:
    void StartOutput();
    // The synthesiser with the SoundFont loaded: the one loading since construction, or a new
    // load when that one failed.
    std::unique_ptr<TuneSynth> TakeSynth();

    std::vector<std::filesystem::path> soundFontCandidates_;
    // Started by the constructor; taken by the first tune. Its destructor waits for the load.
    std::future<std::unique_ptr<TuneSynth>> loadingSynth_;
    // Declared before the output: the output stops pulling before the mixer goes away.
    Mixer mixer_;
    std::unique_ptr<AudioOutput> output_;
    // Effects may be asked for from more than one thread (a waiting caller and a new one).
    std::mutex effectsMutex_;
    std::map<std::filesystem::path, Effect> effectsByFile_;
};

}  // namespace media
