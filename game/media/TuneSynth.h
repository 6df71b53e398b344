// The FluidSynth synthesiser and MIDI player that render the looping tune.
#pragma once

#include <filesystem>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;

namespace media {

// Built on a loading thread (the SoundFont load is the slow part) and given its tune on the window
// thread; afterwards every call is made on the audio thread, because the player's tempo and seek
// functions are not thread-safe.
class TuneSynth {
public:
    // Loads the SoundFont; throws MediaError when it cannot be loaded.
    TuneSynth(const std::filesystem::path& soundFont, int sampleRate);
    ~TuneSynth();
    TuneSynth(const TuneSynth&) = delete;
    TuneSynth& operator=(const TuneSynth&) = delete;

    // Takes the tune, once, before the first render.
    void LoadTune(const std::vector<unsigned char>& midi);

    // Silences every voice and the reverb tail at once, then plays from the beginning.
    void Start();
    // Silences every voice and the reverb tail at once.
    void Stop();
    // Tempo factor of the tune's own tempo; takes effect within the current block.
    void SetTempo(double factor);
    // Renders interleaved stereo frames.
    void Render(float* stereo, int frames);

private:
    static int OnTick(void* self, int tick);
    void LoopAtTheEnd(int tick);
    void Silence();

    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
    _fluid_player_t* player_ = nullptr;
    // Audio thread only: the tick of the previous callback and the largest advance between two.
    int previousTick_ = 0;
    int tickAdvance_ = 0;
};

}  // namespace media
