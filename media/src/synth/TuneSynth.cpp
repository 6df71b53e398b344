// Drives FluidSynth: SoundFont and tune loading, transport, tempo, seamless looping.
#include "synth/TuneSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>

#include "libraries/FluidSynthLibrary.h"
#include "media/MediaError.h"
#include "synth/FluidLog.h"
#include "synth/TuneScan.h"

namespace media {

namespace {

// FluidSynth's player takes a step, and a MIDI event can start, every 64 frames.
constexpr int kStepFrames = 64;

// A seek to the tick the tracks stand on does not take them back, so the events of tick 0, once
// sent, would never be sent again by a seek to 0: the downbeat would go missing at every loop and
// restart. So every track is moved one tick later: tick 0 holds nothing, a seek to 0 always
// restarts the whole tune, and the loop seeks to 0 as the old pass reaches the tune's own end, one
// tick before the shifted one.
constexpr std::uint64_t kLeadInTicks = 1;

// The General MIDI drum channel, 10, counted from 0; and the bank of every drum kit.
constexpr int kDrumChannel = 9;
constexpr int kDrumBank = 128;

// Each voice is allocated up front, about 11 kB apiece. The project's tune at the game's fastest
// rate, 6, sounds at most 89 voices at once, reverb tails included; 128 leave room for a busier
// tune and save 1.4 MB over FluidSynth's 256.
constexpr int kPolyphony = 128;

// The MIDI controller that silences a channel at once, which the player sends as it seeks.
constexpr int kAllSoundOff = 120;
// A silenced voice's loudest attenuation (centibels) and shortest release (timecents: 1 ms).
constexpr float kSilentAttenuation = 1440.0f;
constexpr float kShortestRelease = -12000.0f;

// Before 2.4.4, FluidSynth lengthened every sample it loaded on demand by the 46 guard points that
// follow it in the file, so voices end later and read what lies there: the project's tune on
// TimGM6mb then renders measurably differently from a full load.
bool LoadsOnDemandFaithfully() {
    int major = 0;
    int minor = 0;
    int micro = 0;
    fluid::fluid_version(&major, &minor, &micro);
    return std::tuple(major, minor, micro) >= std::tuple(2, 4, 4);
}

}  // namespace

TuneSynth::TuneSynth(const std::filesystem::path& soundFont, int sampleRate, SampleLoading loading)
    : sampleRate_(sampleRate) {
    fluid::Load();
    RouteFluidLog();
    settings_ = fluid::new_fluid_settings();
    fluid::fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate);
    // The player must follow the rendered samples, not the wall clock, to render offline.
    fluid::fluid_settings_setstr(settings_, "player.timing-source", "sample");
    // Pinning a large SoundFont in RAM fails under ordinary limits and only prints warnings.
    fluid::fluid_settings_setint(settings_, "synth.lock-memory", 0);
    fluid::fluid_settings_setint(settings_, "synth.polyphony", kPolyphony);
    // Only the samples of selected or pinned presets are read: a tune uses a handful of the
    // SoundFont's programs. A selection loads what it lacks, so every preset the audio thread
    // can select is pinned beforehand, here and in LoadTune.
    // A FluidSynth that cannot pin a preset loads every sample: none is left for a selection to
    // load on the audio thread.
    const bool canPin = fluid::fluid_synth_pin_preset != nullptr;
    const bool onlyUsed =
        canPin && (loading == SampleLoading::kOnlyUsed || LoadsOnDemandFaithfully());
    fluid::fluid_settings_setint(settings_, "synth.dynamic-sample-loading", onlyUsed ? 1 : 0);
    synth_ = fluid::new_fluid_synth(settings_);
    if (synth_ == nullptr) {
        fluid::delete_fluid_settings(settings_);
        throw MediaError(messages::kSynthNotStarted, {});
    }
    soundFontId_ = fluid::fluid_synth_sfload(synth_, soundFont.c_str(), 1);
    if (soundFontId_ == FLUID_FAILED) {
        fluid::delete_fluid_synth(synth_);
        fluid::delete_fluid_settings(settings_);
        throw MediaError(messages::kSoundFontNotLoaded, {soundFont.string()});
    }
    PinResetPresets();
    const auto channels = std::size_t(fluid::fluid_synth_count_midi_channels(synth_));
    coarseOfTune_.assign(channels, 0.0f);
    coarseSet_.assign(channels, 0.0f);
}

void TuneSynth::PinResetPresets() {
    // Every Start and Stop resets the synthesiser, on the audio thread: the presets a reset
    // gives each channel are the ones to hold.
    fluid::fluid_synth_system_reset(synth_);
    for (int channel = 0; channel < fluid::fluid_synth_count_midi_channels(synth_); ++channel) {
        int soundFont = 0;
        int bank = 0;
        int program = 0;
        if (fluid::fluid_synth_get_program(synth_, channel, &soundFont, &bank, &program) ==
            FLUID_OK) {
            PinPreset({bank, program});
        }
    }
}

void TuneSynth::PinPresets(const std::vector<TunePreset>& presets) {
    for (const TunePreset& preset : presets) {
        PinPreset(preset);
    }
}

void TuneSynth::PinPreset(const TunePreset& preset) {
    // A preset the SoundFont lacks is not there to pin (FluidSynth would log an error): a program
    // change falls back to one that is.
    fluid_sfont_t* font = fluid::fluid_synth_get_sfont_by_id(synth_, soundFontId_);
    if (fluid::fluid_synth_pin_preset != nullptr && font != nullptr &&
        fluid::fluid_sfont_get_preset(font, preset.bank, preset.program) != nullptr) {
        fluid::fluid_synth_pin_preset(synth_, soundFontId_, preset.bank, preset.program);
    }
}

TuneSynth::~TuneSynth() {
    DeletePlayer();
    fluid::delete_fluid_synth(synth_);
    fluid::delete_fluid_settings(settings_);
}

void TuneSynth::DeletePlayer() {
    if (player_ != nullptr) {
        fluid::fluid_player_stop(player_);
        fluid::delete_fluid_player(player_);
        player_ = nullptr;
    }
}

MediaMessage TuneSynth::LoadTune(const MidiTune& tune) {
    const std::optional<TuneShape> shape = ScanTune(tune);
    if (!shape) {
        return messages::kRefusalTicks;
    }
    if (tune.tooManyEvents) {
        return {messages::kRefusalEvents, {std::to_string(kMostTuneEvents)}};
    }
    if (shape->noteOns == 0) {
        return messages::kRefusalNoNote;
    }
    if (shape->busiestBlockEvents > kBusiestBlockEvents) {
        return messages::kRefusalChords;
    }
    DeletePlayer();
    ticksPerBeat_ = tune.division;
    totalTicks_ = 0;
    player_ = fluid::new_fluid_player(synth_);
    // The file variant would re-read the file at every loop, inside the audio callback.
    const std::vector<unsigned char> handedOver = WriteStandardMidiFile(tune, kLeadInTicks);
    fluid::fluid_player_add_mem(player_, handedOver.data(), handedOver.size());
    fluid::fluid_player_set_playback_callback(player_, &TuneSynth::OnEvent, this);
    // The player loops by a seek of ours: were it to reach its end and loop by itself, it would
    // read the tune again inside the audio callback (and spin there on a tune it cannot read).
    fluid::fluid_player_set_loop(player_, 0);
    // The player reads the tune at its first step: that step is taken here, not on the audio
    // thread.
    fluid::fluid_player_play(player_);
    float scratch[2 * 64];
    fluid::fluid_synth_write_float(synth_, 64, scratch, 0, 2, scratch, 1, 2);
    const bool read = fluid::fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING;
    totalTicks_ = fluid::fluid_player_get_total_ticks(player_);
    Silence();
    MediaMessage refusal;
    if (!read) {
        refusal = messages::kRefusalUnreadable;
    } else if (totalTicks_ <= int(kLeadInTicks)) {
        refusal = messages::kRefusalNoTime;  // the lead-in alone
    }
    if (!refusal.empty()) {
        DeletePlayer();
        return refusal;
    }
    PinPresets(shape->presets);
    return {};
}

int TuneSynth::OnEvent(void* self, fluid_midi_event_t* event) {
    auto* tune = static_cast<TuneSynth*>(self);
    const int type = fluid::fluid_midi_event_get_type(event);
    if (tune->keepVoicesAtSeek_ && type == 0xb0 &&
        fluid::fluid_midi_event_get_control(event) == kAllSoundOff) {
        return FLUID_OK;
    }
    const bool noteStarts = type == 0x90 && fluid::fluid_midi_event_get_velocity(event) != 0;
    if (tune->noteObserver_ != nullptr && noteStarts) {
        tune->noteObserver_->NoteStarted(fluid::fluid_midi_event_get_channel(event),
                                         fluid::fluid_midi_event_get_key(event));
    }
    const int handled = fluid::fluid_synth_handle_midi_event(tune->synth_, event);
    // A system exclusive reset (General MIDI on) takes every channel's transposition away, and
    // a controller (Reset All Controllers, the tune's own coarse tuning) or a program change
    // (to a drum kit, or back from one) may change its channel's.
    if (type == 0xF0) {
        tune->KeepTranspositionOnEveryChannel();
    } else if (type == 0xB0 || type == 0xC0) {
        tune->KeepTransposition(fluid::fluid_midi_event_get_channel(event));
    }
    if (noteStarts) {
        tune->NoteNewestVoices();
    }
    return handled;
}

void TuneSynth::NoteNewestVoices() {
    fluid_voice_t* voices[kPolyphony];
    fluid::fluid_synth_get_voicelist(synth_, voices, kPolyphony, -1);
    for (fluid_voice_t* voice : voices) {
        if (voice == nullptr) {
            break;
        }
        newestNote_ = std::max(newestNote_, fluid::fluid_voice_get_id(voice));
    }
}

void TuneSynth::SilenceNotesAfter(unsigned note) {
    fluid_voice_t* voices[kPolyphony];
    fluid::fluid_synth_get_voicelist(synth_, voices, kPolyphony, -1);
    for (fluid_voice_t* voice : voices) {
        if (voice == nullptr) {
            break;
        }
        const unsigned id = fluid::fluid_voice_get_id(voice);
        if (id > note) {
            // Not killed outright, which would click in what the voice rendered last: silent
            // within the synthesiser's next block, and released at once.
            fluid::fluid_voice_gen_set(voice, GEN_ATTENUATION, kSilentAttenuation);
            fluid::fluid_voice_update_param(voice, GEN_ATTENUATION);
            fluid::fluid_voice_gen_set(voice, GEN_VOLENVRELEASE, kShortestRelease);
            fluid::fluid_voice_update_param(voice, GEN_VOLENVRELEASE);
            fluid::fluid_synth_stop(synth_, id);
        }
    }
    newestNote_ = note;
}

double TuneSynth::TicksPerStep() {
    const int microsecondsPerBeat = fluid::fluid_player_get_midi_tempo(player_);
    if (microsecondsPerBeat <= 0) {
        return 0.0;
    }
    const double stepSeconds = double(kStepFrames) / sampleRate_;
    return stepSeconds * 1e6 / microsecondsPerBeat * ticksPerBeat_;
}

void TuneSynth::LoopBeforeStep() {
    const double end = totalTicks_ - 1;  // the tune's own end, before the lead-in
    // Where the tune would stand had every pass started exactly on time: advanced in real time
    // at the tempo of the steps since the last one, never taken from the player's count.
    const double ticksPerFrame = TicksPerStep() / kStepFrames;
    idealTick_ += double(stepFrame_ - idealFrame_) * idealTicksPerFrame_;
    idealFrame_ = stepFrame_;
    idealTicksPerFrame_ = ticksPerFrame;
    // A seek asked for now is made at the step about to be rendered, and the player counts the
    // new pass from the last whole millisecond of its clock. How far the new pass would lag the
    // exact time, in ticks, were the seek made `ahead` steps from now:
    const double framesPerMillisecond = sampleRate_ / 1000.0;
    auto lag = [&](int ahead) {
        const long frame = stepFrame_ + long(ahead) * kStepFrames;
        const double sinceMillisecond =
            double(frame) - std::floor(double(frame) / framesPerMillisecond) * framesPerMillisecond;
        return idealTick_ + double(ahead * kStepFrames) * ticksPerFrame - end -
               sinceMillisecond * ticksPerFrame;
    };
    // The seek goes to the step nearest the exact end: each pass starts within half a step of
    // its time, and the error never adds up since the ideal position ignores the player's. The
    // player's own count past the end (it reached the tune's end) or below 0 (it overflowed on
    // an absurd tempo) restarts it all the same.
    const int tick = fluid::fluid_player_get_current_tick(player_);
    const bool onTime = lag(0) + lag(1) >= 0;
    if ((onTime || tick < 0 || tick >= totalTicks_) &&
        fluid::fluid_player_seek(player_, 0) == FLUID_OK) {
        // What the step misses or overshoots stays in the ideal position: the next pass makes
        // up for it. A restart that was not on time starts the count afresh.
        idealTick_ = onTime ? idealTick_ - end : 0.0;
    }
}

void TuneSynth::Silence() {
    // A reset drops the voices and the reverb and chorus buffers: no tail after a stop.
    fluid::fluid_synth_system_reset(synth_);
    KeepTranspositionOnEveryChannel();
    fluid::fluid_player_stop(player_);
}

void TuneSynth::Start() {
    AudioThreadLogScope audioThread;
    Silence();
    framesSinceStart_ = 0;
    stepFrame_ = 0;
    idealFrame_ = 0;
    idealTick_ = 0.0;
    idealTicksPerFrame_ = TicksPerStep() / kStepFrames;
    playing_ = !ended_;
    fluid::fluid_player_seek(player_, 0);
    if (playing_) {
        fluid::fluid_player_play(player_);
    }
}

void TuneSynth::Stop() {
    AudioThreadLogScope audioThread;
    playing_ = false;
    Silence();
}

void TuneSynth::SetTempo(double factor) {
    AudioThreadLogScope audioThread;
    fluid::fluid_player_set_tempo(player_, FLUID_PLAYER_TEMPO_INTERNAL, factor);
}

void TuneSynth::SetTransposition(int cents) {
    AudioThreadLogScope audioThread;
    transpositionCents_ = cents;
    KeepTranspositionOnEveryChannel();
}

void TuneSynth::KeepTranspositionOnEveryChannel() {
    for (int channel = 0; channel < fluid::fluid_synth_count_midi_channels(synth_); ++channel) {
        KeepTransposition(channel);
    }
}

void TuneSynth::KeepTransposition(int channel) {
    int soundFont = 0;
    int bank = 0;
    int program = 0;
    fluid::fluid_synth_get_program(synth_, channel, &soundFont, &bank, &program);
    const bool drums = channel == kDrumChannel || bank >= kDrumBank;
    // The channel's coarse tuning is added to every note's own and follows its change at once,
    // in semitones; a fraction of one is kept as such. A value other than the one last set here
    // is the tune's own (its coarse tuning, or 0 after a reset), and ours goes on top of it.
    const auto index = std::size_t(channel);
    const float now = fluid::fluid_synth_get_gen(synth_, channel, GEN_COARSETUNE);
    if (now != coarseSet_[index]) {
        coarseOfTune_[index] = now;
    }
    const float wanted =
        coarseOfTune_[index] + (drums ? 0.0f : float(transpositionCents_) / 100.0f);
    // Set only when it differs: setting it walks every voice.
    if (now != wanted) {
        fluid::fluid_synth_set_gen(synth_, channel, GEN_COARSETUNE, wanted);
    }
    coarseSet_[index] = wanted;
}

TuneSynth::Position TuneSynth::Where() {
    return {framesSinceStart_,
            idealFrame_,
            idealTick_,
            idealTicksPerFrame_,
            fluid::fluid_player_get_current_tick(player_),
            newestNote_,
            playing_,
            ended_};
}

void TuneSynth::ReturnTo(const Position& position) {
    AudioThreadLogScope audioThread;
    SilenceNotesAfter(position.newestNote);
    framesSinceStart_ = position.framesSinceStart;
    stepFrame_ = position.framesSinceStart;
    idealFrame_ = position.idealFrame;
    idealTick_ = position.idealTick;
    idealTicksPerFrame_ = position.idealTicksPerFrame;
    playing_ = position.playing;
    ended_ = position.ended;
    if (playing_) {
        // The events of the position's tick itself were sent before it: the seek resends the
        // notes of the tick it goes to, so it goes one further.
        keepVoicesAtSeek_ = fluid::fluid_player_seek(player_, position.tick + 1) == FLUID_OK;
    }
}

void TuneSynth::Render(float* stereo, int frames) {
    AudioThreadLogScope audioThread;
    // Step by step, so that the loop knows the frame of each step the player takes.
    for (int done = 0; done < frames; done += kStepFrames) {
        const int step = std::min(kStepFrames, frames - done);
        stepFrame_ = framesSinceStart_;
        if (playing_) {
            LoopBeforeStep();
        }
        float* out = stereo + 2 * done;
        fluid::fluid_synth_write_float(synth_, step, out, 0, 2, out, 1, 2);
        // The player took its step, and with it the seek.
        keepVoicesAtSeek_ = false;
        framesSinceStart_ += step;
    }
    if (playing_ && fluid::fluid_player_get_status(player_) == FLUID_PLAYER_DONE) {
        playing_ = false;
        ended_ = true;
    }
}

}  // namespace media
