// Test fixtures: tiny MIDI and WAVE files written on the spot, a temporary working directory,
// an output that the test pulls blocks from, and level measurements.
#pragma once

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/Mixer.h"
#include "output/AudioOutput.h"

namespace media::test {

// A one-second tune at 120 beats a minute: one short piano note at the very start, centred
// (or at another MIDI pan, 0 hard left .. 127 hard right),
// then silence until the end of the track at tick 960.
constexpr double kTuneSeconds = 1.0;
constexpr int kCentrePan = 0x40;
void WriteTestTune(const std::filesystem::path& file, int pan = kCentrePan);

// A mono 16-bit WAVE file of a sine at `hertz`, `seconds` long, at `sampleRate`.
void WriteSineWave(const std::filesystem::path& file, double hertz, double seconds, int sampleRate,
                   double amplitude = 0.5);
void WriteBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> ReadBytes(const std::filesystem::path& file);

// A fresh directory made the working directory for the life of the object.
class TemporaryWorkingDirectory {
public:
    TemporaryWorkingDirectory();
    ~TemporaryWorkingDirectory();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// Stands in for the audio device: the test pulls blocks of the device's size.
class PulledOutput : public AudioOutput {
public:
    void Start(Mixer& mixer) override;

    // Interleaved stereo frames, rendered block by block as a device would ask for them;
    // silence until the engine has started the output.
    std::vector<float> Pull(int frames);
    bool Started();

private:
    Mixer* mixer_ = nullptr;
    std::mutex mutex_;
};

// The quicker TimGM6mb first (the default may be a much larger SoundFont), then the defaults.
std::vector<std::filesystem::path> TestSoundFonts();

// An engine whose blocks the test pulls; `output` stays owned by the engine. Made with its
// SoundFont loaded, so that a Run installs the tune before it returns and the next block plays it.
struct PulledEngine {
    PulledEngine();
    PulledOutput* output;
    std::unique_ptr<AudioEngine> engine;
};

// A SoundFont loader that loads only once the test releases it, to act while the SoundFont is
// still loading. It gives up waiting after `limit`, so that code which wrongly waits for the
// SoundFont fails its test (it finds the load done) instead of hanging it. Destroying it
// releases the loader too.
class HeldLoader {
public:
    explicit HeldLoader(std::chrono::seconds limit = std::chrono::seconds(30));
    AudioEngine::SynthLoader Loader() const;
    void Release();

private:
    std::chrono::seconds limit_;
    std::promise<void> release_;
    std::shared_future<void> released_;
};

// Root mean square of one channel (0 left, 1 right) of interleaved stereo.
double ChannelRms(const std::vector<float>& stereo, int channel);
double Decibels(double ratio);
bool IsDigitalSilence(const std::vector<float>& stereo);
// Frames where the left channel first rises above `threshold`, at least `gapFrames` apart.
std::vector<std::size_t> Onsets(const std::vector<float>& stereo, float threshold,
                                std::size_t gapFrames);

}  // namespace media::test
