// Drives FluidSynth: SoundFont and tune loading, transport, tempo, seamless looping.
#include "TuneSynth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "FluidLog.h"
#include "MediaError.h"
#include "TuneScan.h"

namespace media {

namespace {

// The whole preparation; the tune waits for it at the first Run.
constexpr std::chrono::seconds kLongestPreparation{1};
// FluidSynth's player takes a step, and a MIDI event can start, every 64 frames.
constexpr int kStepFrames = 64;

// A seek to the tick the tracks stand on does not take them back, so the events of tick 0, once
// sent, would never be sent again by a seek to 0: the downbeat would go missing at every loop and
// restart. So every track is moved one tick later: tick 0 holds nothing, a seek to 0 always
// restarts the whole tune, and the loop seeks to 0 as the old pass reaches the tune's own end, one
// tick before the shifted one. Tracks whose first time cannot be read are left as they are.
std::vector<unsigned char> WithLeadIn(const std::vector<unsigned char>& midi) {
    const std::size_t headerEnd = 8 + ((std::size_t{midi[4]} << 24) | (std::size_t{midi[5]} << 16) |
                                       (std::size_t{midi[6]} << 8) | midi[7]);
    std::vector<unsigned char> shifted(midi.begin(), midi.begin() + std::ptrdiff_t(headerEnd));
    std::size_t offset = headerEnd;
    while (offset + 8 <= midi.size()) {
        const std::size_t length = (std::size_t{midi[offset + 4]} << 24) |
                                   (std::size_t{midi[offset + 5]} << 16) |
                                   (std::size_t{midi[offset + 6]} << 8) | midi[offset + 7];
        const std::size_t begin = offset + 8;
        const std::size_t end = std::min(midi.size(), begin + length);
        std::uint32_t delta = 0;
        std::size_t at = begin;
        bool readable = false;
        while (at < end && at - begin < 4) {
            delta = (delta << 7) | (midi[at] & 0x7Fu);
            if ((midi[at++] & 0x80u) == 0) {
                readable = true;
                break;
            }
        }
        std::vector<unsigned char> body;
        if (readable && delta < 0x0FFFFFFF) {
            ++delta;
            unsigned char groups[4];
            int count = 0;
            do {
                groups[count++] = static_cast<unsigned char>(delta & 0x7Fu);
                delta >>= 7;
            } while (delta != 0);
            while (count > 1) {
                body.push_back(groups[--count] | 0x80u);
            }
            body.push_back(groups[0]);
        } else {
            at = begin;
        }
        body.insert(body.end(), midi.begin() + std::ptrdiff_t(at),
                    midi.begin() + std::ptrdiff_t(end));
        shifted.insert(shifted.end(), midi.begin() + std::ptrdiff_t(offset),
                       midi.begin() + std::ptrdiff_t(offset + 4));
        for (int shift = 24; shift >= 0; shift -= 8) {
            shifted.push_back(static_cast<unsigned char>(body.size() >> shift));
        }
        shifted.insert(shifted.end(), body.begin(), body.end());
        offset = end;
    }
    return shifted;
}

}  // namespace

TuneSynth::TuneSynth(const std::filesystem::path& soundFont, int sampleRate)
    : sampleRate_(sampleRate) {
    RouteFluidLog();
    settings_ = new_fluid_settings();
    fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate);
    // The player must follow the rendered samples, not the wall clock, to render offline.
    fluid_settings_setstr(settings_, "player.timing-source", "sample");
    // Pinning a large SoundFont in RAM fails under ordinary limits and only prints warnings.
    fluid_settings_setint(settings_, "synth.lock-memory", 0);
    synth_ = new_fluid_synth(settings_);
    if (synth_ == nullptr) {
        delete_fluid_settings(settings_);
        throw MediaError("The MIDI synthesiser could not be started.");
    }
    if (fluid_synth_sfload(synth_, soundFont.c_str(), 1) == FLUID_FAILED) {
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
        throw MediaError("The SoundFont \"" + soundFont.string() +
                         "\" could not be loaded. Install the Debian package timgm6mb-soundfont.");
    }
}

TuneSynth::~TuneSynth() {
    DeletePlayer();
    delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
}

void TuneSynth::DeletePlayer() {
    if (player_ != nullptr) {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
        player_ = nullptr;
    }
}

std::string TuneSynth::LoadTune(const std::vector<unsigned char>& midi) {
    const auto start = std::chrono::steady_clock::now();
    const std::optional<TuneShape> shape = ScanTune(midi);
    if (!shape) {
        return "its time is not counted in ticks a beat";
    }
    if (shape->noteOns == 0) {
        return "it has no note";
    }
    if (shape->busiestBlockEvents > kBusiestBlockEvents) {
        return "it has too many notes at once";
    }
    DeletePlayer();
    ticksPerBeat_ = (midi[12] << 8) | midi[13];
    totalTicks_ = 0;
    player_ = new_fluid_player(synth_);
    // The file variant would re-read the file at every loop, inside the audio callback.
    const std::vector<unsigned char> shifted = WithLeadIn(midi);
    fluid_player_add_mem(player_, shifted.data(), shifted.size());
    fluid_player_set_playback_callback(player_, &TuneSynth::OnEvent, this);
    fluid_player_set_tick_callback(player_, &TuneSynth::OnTick, this);
    // The player loops by a seek of ours: were it to reach its end and loop by itself, it would
    // read the tune again inside the audio callback (and spin there on a tune it cannot read).
    fluid_player_set_loop(player_, 0);
    // The player reads the tune at its first step: that step is taken here, not on the audio
    // thread.
    fluid_player_play(player_);
    float scratch[2 * 64];
    fluid_synth_write_float(synth_, 64, scratch, 0, 2, scratch, 1, 2);
    const bool read = fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING;
    totalTicks_ = fluid_player_get_total_ticks(player_);
    Silence();
    std::string refusal;
    if (!read) {
        refusal = "the synthesiser cannot read it";
    } else if (totalTicks_ <= 1) {
        refusal = "it lasts no time";  // the lead-in alone
    } else if (std::chrono::steady_clock::now() - start > kLongestPreparation) {
        refusal = "it takes too long to prepare";
    }
    if (!refusal.empty()) {
        DeletePlayer();
    }
    return refusal;
}

int TuneSynth::OnEvent(void* self, fluid_midi_event_t* event) {
    auto* tune = static_cast<TuneSynth*>(self);
    if (tune->noteObserver_ != nullptr && fluid_midi_event_get_type(event) == 0x90 &&
        fluid_midi_event_get_velocity(event) != 0) {
        tune->noteObserver_->NoteStarted(fluid_midi_event_get_channel(event),
                                         fluid_midi_event_get_key(event));
    }
    return fluid_synth_handle_midi_event(tune->synth_, event);
}

int TuneSynth::OnTick(void* self, int tick) {
    static_cast<TuneSynth*>(self)->LoopAtTheEnd(tick);
    return FLUID_OK;
}

double TuneSynth::TicksPerStep() {
    const int microsecondsPerBeat = fluid_player_get_midi_tempo(player_);
    if (microsecondsPerBeat <= 0) {
        return 0.0;
    }
    const double stepSeconds = double(kStepFrames) / sampleRate_;
    return stepSeconds * 1e6 / microsecondsPerBeat * ticksPerBeat_;
}

void TuneSynth::LoopAtTheEnd(int tick) {
    if (totalTicks_ <= 1) {
        return;  // still being read
    }
    // The player counts ticks from the step of its last seek or tempo change; the position
    // between ticks is followed here from the frames rendered, and the carry is how far the
    // player's count stands behind where the tune would be had it looped exactly.
    const double ticksPerStep = TicksPerStep();
    const double stepsSinceAnchor = double(stepFrame_ - anchorFrame_) / kStepFrames;
    if (tick < previousTick_) {
        // The seek asked for at the step before has been made: the count restarts here.
        loopRequested_ = false;
        carry_ = carryAtSeek_;
        anchorTick_ = tick;
        anchorFrame_ = stepFrame_;
    } else if (ticksPerStep != anchorTicksPerStep_) {
        // A tempo change: the player goes on from its rounded count, and so does the carry.
        carry_ += anchorTick_ + stepsSinceAnchor * anchorTicksPerStep_ - tick;
        anchorTick_ = tick;
        anchorFrame_ = stepFrame_;
    }
    anchorTicksPerStep_ = ticksPerStep;
    previousTick_ = tick;
    if (loopRequested_) {
        return;
    }
    // The player acts on a seek at its next step, where it restarts its count (the tune's own
    // first tick is one later). So the seek is asked for at the step before the one nearest to
    // the tune's end, and what that step misses or overshoots is carried into the next pass:
    // every pass starts within half a step of its beat, and the error never adds up. A tick
    // below 0 is the player's count overflowing on an absurd tempo: it restarts all the same.
    const double nextStep =
        anchorTick_ + (double(stepFrame_ - anchorFrame_) / kStepFrames + 1) * ticksPerStep + carry_;
    const double end = totalTicks_ - 1;
    if (tick < 0 || nextStep + ticksPerStep / 2 >= end) {
        loopRequested_ = fluid_player_seek(player_, 0) == FLUID_OK;
        carryAtSeek_ = tick < 0 ? 0.0 : nextStep - end;
    }
}

void TuneSynth::Silence() {
    // A reset drops the voices and the reverb and chorus buffers: no tail after a stop.
    fluid_synth_system_reset(synth_);
    fluid_player_stop(player_);
}

void TuneSynth::Start() {
    AudioThreadLogScope audioThread;
    Silence();
    previousTick_ = 0;
    loopRequested_ = false;
    framesSinceStart_ = 0;
    stepFrame_ = 0;
    anchorFrame_ = 0;
    anchorTick_ = 0;
    anchorTicksPerStep_ = TicksPerStep();
    carry_ = 0.0;
    playing_ = !ended_;
    fluid_player_seek(player_, 0);
    if (playing_) {
        fluid_player_play(player_);
    }
}

void TuneSynth::Stop() {
    AudioThreadLogScope audioThread;
    playing_ = false;
    Silence();
}

void TuneSynth::SetTempo(double factor) {
    AudioThreadLogScope audioThread;
    fluid_player_set_tempo(player_, FLUID_PLAYER_TEMPO_INTERNAL, factor);
}

void TuneSynth::Render(float* stereo, int frames) {
    AudioThreadLogScope audioThread;
    // Step by step, so that the loop knows the frame of each step the player takes.
    for (int done = 0; done < frames; done += kStepFrames) {
        const int step = std::min(kStepFrames, frames - done);
        stepFrame_ = framesSinceStart_;
        float* out = stereo + 2 * done;
        fluid_synth_write_float(synth_, step, out, 0, 2, out, 1, 2);
        framesSinceStart_ += step;
    }
    if (playing_ && fluid_player_get_status(player_) == FLUID_PLAYER_DONE) {
        playing_ = false;
        ended_ = true;
    }
}

}  // namespace media
