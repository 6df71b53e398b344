// The process's one audio engine: the output, the tune's synthesiser and the effect slot.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "AudioOutput.h"
#include "Mixer.h"

namespace media {

// Nothing heavy happens in the constructor, so a window shows at once: the output opens with
// the first tune or effect, the SoundFont loads with the first tune. The tune's calls come from
// the window thread; effects may also be played from another thread.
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

    // Loads the SoundFont and hands the tune to the audio thread; later calls do nothing.
    // Throws MediaError when no General MIDI SoundFont is found or it cannot be loaded.
    void LoadTune(const std::vector<unsigned char>& midi);
    bool HasTune() const { return mixer_.HasTune(); }

    // Requests heard from the next block on.
    void Run();
    void Stop();
    void SetBalance(int balance);
    void SetRate(double rate);

    // Decodes a WAVE file once and keeps it; nothing when it cannot be decoded.
    struct Effect {
        std::size_t index;
        std::size_t frames;
    };
    std::optional<Effect> LoadEffect(const std::filesystem::path& file);
    // Cuts off the effect playing and starts this one; with wait, returns once it has been
    // handed to the device in full, or cut off by a newer one.
    void PlayEffect(const Effect& effect, bool wait);

private:
    void StartOutput();

    std::vector<std::filesystem::path> soundFontCandidates_;
    // Declared before the output: the output stops pulling before the mixer goes away.
    Mixer mixer_;
    std::unique_ptr<AudioOutput> output_;
    // Effects may be asked for from more than one thread (a waiting caller and a new one).
    std::mutex effectsMutex_;
    std::map<std::filesystem::path, Effect> effectsByFile_;
};

}  // namespace media
