// Drives FluidSynth: SoundFont and tune loading, transport, tempo, seamless looping.
#include "TuneSynth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <string>

#include "MediaError.h"

namespace media {

TuneSynth::TuneSynth(const std::filesystem::path& soundFont, int sampleRate) {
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

void TuneSynth::LoadTune(const std::vector<unsigned char>& midi) {
    player_ = new_fluid_player(synth_);
    // The file variant would re-read the file at every loop, inside the audio callback.
    fluid_player_add_mem(player_, midi.data(), midi.size());
    // A seek to the start just before the last tick loops seamlessly in every FluidSynth
    // version; looping the playlist only backs it up (upstream 2.3.1 pauses there for seconds).
    fluid_player_set_tick_callback(player_, &TuneSynth::OnTick, this);
    fluid_player_set_loop(player_, -1);
}

TuneSynth::~TuneSynth() {
    if (player_ != nullptr) {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
    }
    delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
}

int TuneSynth::OnTick(void* self, int tick) {
    static_cast<TuneSynth*>(self)->LoopAtTheEnd(tick);
    return FLUID_OK;
}

void TuneSynth::LoopAtTheEnd(int tick) {
    if (tick > previousTick_) {
        tickAdvance_ = std::max(tickAdvance_, tick - previousTick_);
    }
    previousTick_ = tick;
    // The total is only known once the player has parsed the tune, during the first render.
    const int total = fluid_player_get_total_ticks(player_);
    // The player acts on a seek at its next callback, and only while the track has not passed
    // its end: so the seek is asked for one callback early, when the next one would reach the
    // end. The tune then restarts within a millisecond or so of its true end.
    if (total > 0 && tick + tickAdvance_ >= total) {
        fluid_player_seek(player_, 0);
    }
}

void TuneSynth::Silence() {
    // A reset drops the voices and the reverb and chorus buffers: no tail after a stop.
    fluid_synth_system_reset(synth_);
    fluid_player_stop(player_);
}

void TuneSynth::Start() {
    Silence();
    previousTick_ = 0;
    fluid_player_seek(player_, 0);
    fluid_player_play(player_);
}

void TuneSynth::Stop() {
    Silence();
}

void TuneSynth::SetTempo(double factor) {
    fluid_player_set_tempo(player_, FLUID_PLAYER_TEMPO_INTERNAL, factor);
    // The ticks a callback advances by change with the tempo.
    tickAdvance_ = 0;
}

void TuneSynth::Render(float* stereo, int frames) {
    fluid_synth_write_float(synth_, frames, stereo, 0, 2, stereo, 1, 2);
}

}  // namespace media
