// FluidSynth's functions that the engine calls, opened once the window shows.
#pragma once

#include <fluidsynth.h>

#include "libraries/LoadedLibrary.h"

// libfluidsynth brings some forty more libraries (GLib, libsndfile, libinstpatch, JACK,
// PulseAudio, OpenMP) that would be loaded and relocated before the window could take a key: the
// loading thread opens it instead, and every synthesiser is made after it.
#define ZUMO_FLUID_FUNCTIONS(X)                      \
    X(new_fluid_settings, kRequired)                 \
    X(delete_fluid_settings, kRequired)              \
    X(fluid_settings_setstr, kRequired)              \
    X(fluid_settings_setnum, kRequired)              \
    X(fluid_settings_setint, kRequired)              \
    X(new_fluid_synth, kRequired)                    \
    X(delete_fluid_synth, kRequired)                 \
    X(fluid_synth_sfload, kRequired)                 \
    X(fluid_synth_write_float, kRequired)            \
    X(fluid_synth_system_reset, kRequired)           \
    X(fluid_synth_handle_midi_event, kRequired)      \
    X(fluid_synth_count_midi_channels, kRequired)    \
    X(fluid_synth_get_program, kRequired)            \
    X(fluid_synth_set_gen, kRequired)                \
    X(fluid_synth_get_gen, kRequired)                \
    X(fluid_synth_get_voicelist, kRequired)          \
    X(fluid_synth_stop, kRequired)                   \
    X(fluid_voice_get_id, kRequired)                 \
    X(fluid_voice_gen_set, kRequired)                \
    X(fluid_voice_update_param, kRequired)           \
    X(fluid_synth_get_sfont_by_id, kRequired)        \
    X(fluid_sfont_get_preset, kRequired)             \
    X(fluid_synth_pin_preset, kOptional)             \
    X(new_fluid_player, kRequired)                   \
    X(delete_fluid_player, kRequired)                \
    X(fluid_player_add_mem, kRequired)               \
    X(fluid_player_play, kRequired)                  \
    X(fluid_player_stop, kRequired)                  \
    X(fluid_player_seek, kRequired)                  \
    X(fluid_player_get_status, kRequired)            \
    X(fluid_player_set_tempo, kRequired)             \
    X(fluid_player_set_playback_callback, kRequired) \
    X(fluid_player_set_loop, kRequired)              \
    X(fluid_player_get_total_ticks, kRequired)       \
    X(fluid_player_get_midi_tempo, kRequired)        \
    X(fluid_player_get_current_tick, kRequired)      \
    X(fluid_midi_event_get_velocity, kRequired)      \
    X(fluid_midi_event_get_type, kRequired)          \
    X(fluid_midi_event_get_key, kRequired)           \
    X(fluid_midi_event_get_channel, kRequired)       \
    X(fluid_midi_event_get_control, kRequired)       \
    X(fluid_set_log_function, kRequired)             \
    X(fluid_version, kRequired)

namespace media::fluid {

ZUMO_FLUID_FUNCTIONS(ZUMO_DECLARE_FUNCTION)

// Opens the library and finds every function above, once per process; later calls return at
// once. Throws MediaError when it cannot be used: naming the Debian package to install when it is
// missing, or the version needed when it lacks a required function (an optional one stays null).
void Load();

}  // namespace media::fluid
