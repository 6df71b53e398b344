// A scripted run as a player hears it: the tune placed and sped up, then an effect. Run it with
// SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=<file> to capture the exact output as raw float32
// stereo at 48000 Hz. The tune and effect come from the working directory or the data folder;
// with --fixtures, the tests' own tune and tone are written to the working directory first.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "engine/AudioEngine.h"
#include "output/OutputThread.h"
#include "services/TActiveMovie.h"
#include "services/WaveEffectPlayer.h"
#include "synth/SoundFontLocator.h"
#include "testing/TestMedia.h"

namespace {

void Say(const char* what) {
    static const auto start = std::chrono::steady_clock::now();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    std::printf("%6lld ms  %s\n", static_cast<long long>(elapsed.count()), what);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::string effect = "sinezumo.wav";
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--fixtures") {
            media::test::WriteTestTune("back.mid");
            media::test::WriteSineWave("sinezumo.wav", 441.0, 0.5, 22050);
        } else {
            effect = argument;
        }
    }
    try {
        media::AudioEngine engine(media::DefaultSoundFontCandidates(),
                                  std::make_unique<media::OutputThread>());
        media::TActiveMovie movie(engine);
        media::WaveEffectPlayer effects(engine);
        Say("Run, balance -1000, rate 6.0");
        movie.Run();
        movie.SetBalance(-1000);
        movie.SetRate(6.0);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        Say("Stop, then the effect, waited for");
        movie.Stop();
        effects.Play(effect, true);
        Say("effect finished");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
