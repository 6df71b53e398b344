// FluidSynth's functions that the engine calls, opened once the window shows.
#pragma once

#include <fluidsynth.h>

#include "libraries/LoadedLibrary.h"

// libfluidsynth brings some forty more libraries (GLib, libsndfile, libinstpatch, JACK,
// PulseAudio, OpenMP) that would be loaded and relocated before the window could take a key: the
// loading thread opens it instead, and every synthesiser is made after it.
#define ZUMO_FLUID_FUNCTIONS(X)           \
    X(new_fluid_settings)                 \
    X(delete_fluid_settings)              \
    X(fluid_settings_setstr)              \
    X(fluid_settings_setnum)              \
    X(fluid_settings_setint)              \
    X(new_fluid_synth)                    \
    X(delete_fluid_synth)                 \
    X(fluid_synth_sfload)                 \
    X(fluid_synth_write_float)            \
    X(fluid_synth_system_reset)           \
    X(fluid_synth_handle_midi_event)      \
    X(fluid_synth_count_midi_channels)    \
    X(fluid_synth_get_program)            \
    X(fluid_synth_get_sfont_by_id)        \
    X(fluid_sfont_get_preset)             \
    X(fluid_synth_pin_preset)             \
    X(fluid_synth_unpin_preset)           \
    X(new_fluid_player)                   \
    X(delete_fluid_player)                \
    X(fluid_player_add_mem)               \
    X(fluid_player_play)                  \
    X(fluid_player_stop)                  \
    X(fluid_player_seek)                  \
    X(fluid_player_get_status)            \
    X(fluid_player_set_tempo)             \
    X(fluid_player_set_playback_callback) \
    X(fluid_player_set_loop)              \
    X(fluid_player_get_total_ticks)       \
    X(fluid_player_get_midi_tempo)        \
    X(fluid_player_get_current_tick)      \
    X(fluid_midi_event_get_velocity)      \
    X(fluid_midi_event_get_type)          \
    X(fluid_midi_event_get_key)           \
    X(fluid_midi_event_get_channel)       \
    X(fluid_set_log_function)             \
    X(fluid_version)

namespace media::fluid {

ZUMO_FLUID_FUNCTIONS(ZUMO_DECLARE_FUNCTION)

// Opens the library and finds every function above, once per process; later calls return at
// once. Throws MediaError, naming the Debian package to install, when it cannot be loaded.
void Load();

}  // namespace media::fluid
