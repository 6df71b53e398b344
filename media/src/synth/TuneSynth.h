// The FluidSynth synthesiser and MIDI player that render the looping tune.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "media/MediaError.h"
#include "synth/MidiTune.h"
#include "synth/TuneScan.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;
struct _fluid_midi_event_t;

namespace media {

enum class SampleLoading {
    // Only the samples of the presets the tune and the resets select, where this FluidSynth plays
    // them exactly as it plays a full load; every sample elsewhere.
    kOnlyUsedWhereFaithful,
    // Only those samples, whatever FluidSynth's version.
    kOnlyUsed,
};

// Told of every note the player starts, on the audio thread; it must return at once.
class TuneNoteObserver {
public:
    virtual ~TuneNoteObserver() = default;
    virtual void NoteStarted(int channel, int key) = 0;
};

// Built on a loading thread (the SoundFont load is the slow part) and given its tune there too,
// off the audio thread: the player reads the whole tune, and the samples of every preset the
// audio thread can select are loaded and pinned, before it is handed over. Afterwards every call
// is made on the audio thread, because the player's tempo and seek functions are not
// thread-safe.
class TuneSynth {
public:
    // Loads the SoundFont (with only the samples of the presets a reset selects, as `loading`
    // says); throws MediaError when it cannot be loaded.
    TuneSynth(const std::filesystem::path& soundFont, int sampleRate,
              SampleLoading loading = SampleLoading::kOnlyUsedWhereFaithful);
    ~TuneSynth();
    TuneSynth(const TuneSynth&) = delete;
    TuneSynth& operator=(const TuneSynth&) = delete;

    // Before the synthesiser is handed to the audio thread: has the player read the tune and play
    // its first moment, so that nothing is left to parse while rendering, and loads and pins the
    // samples of every preset the tune selects, so that none is loaded while rendering. Returns
    // why the tune cannot be played (no note, no length, too many events or too many at once,
    // unreadable), or nothing when it is ready. The work is bounded by the reader's
    // bounds, never by the clock: a busy machine refuses no good tune. After a refusal another
    // tune may be tried.
    MediaMessage LoadTune(const MidiTune& tune);

    // Silences every voice and the reverb tail at once, then plays from the beginning.
    void Start();
    // Silences every voice and the reverb tail at once.
    void Stop();
    // Tempo factor of the tune's own tempo; takes effect within the current block.
    void SetTempo(double factor);
    // Transposes the tune's melodic channels by this many cents, the notes sounding too, from the
    // next frame rendered; the drum channel and every drum kit keep their pitch. Held through
    // Start, Stop, the loop and whatever the tune itself resets.
    void SetTransposition(int cents);
    // Renders interleaved stereo frames.
    void Render(float* stereo, int frames);

    // Where the player stands between two steps of 64 frames: enough to render again from there.
    struct Position {
        long framesSinceStart = 0;
        long idealFrame = 0;
        double idealTick = 0.0;
        double idealTicksPerFrame = 0.0;
        // The tick the player has sent the tune's events up to.
        int tick = 0;
        // The newest note's voices (FluidSynth numbers each note's voices, counting up).
        unsigned newestNote = 0;
        bool playing = false;
        bool ended = false;
    };
    Position Where();
    // Goes back to a position passed since (at a step's start), to render the tune again from
    // there with other settings: the player sends the tune's notes from its tick again, and the
    // notes started since are silenced, while those sounding there play on. The synthesiser
    // cannot go back in time itself, so these play on from where they stand now; a backend fades
    // a rewrite in from what it wrote before. The settings (SetTempo) follow.
    void ReturnTo(const Position& position);

    // Null (the default) for none; set before the first Start.
    void SetNoteObserver(TuneNoteObserver* observer) { noteObserver_ = observer; }

private:
    static int OnEvent(void* self, _fluid_midi_event_t* event);
    void PinResetPresets();
    void PinPresets(const std::vector<TunePreset>& presets);
    void PinPreset(const TunePreset& preset);
    void LoopBeforeStep();
    double TicksPerStep();
    void Silence();
    // Puts the transposition back where a reset or one of the tune's own events took it away.
    void KeepTransposition(int channel);
    void KeepTranspositionOnEveryChannel();
    void DeletePlayer();
    void NoteNewestVoices();
    void SilenceNotesAfter(unsigned note);

    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
    _fluid_player_t* player_ = nullptr;
    int soundFontId_ = 0;
    int sampleRate_;
    int ticksPerBeat_ = 0;
    int totalTicks_ = 0;
    TuneNoteObserver* noteObserver_ = nullptr;
    // Audio thread only: the melodic channels' transposition, and by channel the coarse tuning
    // the tune itself gave (0 unless it says otherwise) and the one last set here.
    int transpositionCents_ = 0;
    std::vector<float> coarseOfTune_;
    std::vector<float> coarseSet_;
    // Audio thread only: where the player stands, for the loop.
    long framesSinceStart_ = 0;
    long stepFrame_ = 0;
    long idealFrame_ = 0;
    double idealTick_ = 0.0;
    double idealTicksPerFrame_ = 0.0;
    bool playing_ = false;
    unsigned newestNote_ = 0;
    // From ReturnTo to the player's seek: the player silences every channel as it seeks, which
    // would cut the notes that sound at the position gone back to.
    bool keepVoicesAtSeek_ = false;
    // The player stopped by itself: restarting it would make it read the tune again, on the
    // audio thread. Only an absurd tempo (one beat in a few microseconds) gets it there.
    bool ended_ = false;
};

}  // namespace media
