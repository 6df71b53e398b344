// The FluidSynth functions the engine calls, found in libfluidsynth with dlopen on first use
// instead of linked: the library brings some forty more (GLib, libsndfile, libinstpatch, JACK,
// PulseAudio, OpenMP) that would be loaded and relocated before the window could take a key.
// Each function keeps FluidSynth's own name and declaration (fluidsynth.h checks that they match)
// and passes its call on, so the code that uses them is written as against the library itself.
#include "libraries/FluidSynthLibrary.h"

#include <fluidsynth.h>

#include "libraries/LoadedLibrary.h"

// Every function used, in one list: its table entry and its lookup.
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

namespace media {
namespace {

// The name Debian's libfluidsynth3 installs; the package is a dependency of the programs'.
constexpr const char* kLibrary = "libfluidsynth.so.3";

struct FluidSynthTable {
#define ZUMO_FLUID_ENTRY(name) decltype(&::name) name = nullptr;
    ZUMO_FLUID_FUNCTIONS(ZUMO_FLUID_ENTRY)
#undef ZUMO_FLUID_ENTRY
};

void FindFunctions(LoadedLibrary& library, FluidSynthTable& table) {
#define ZUMO_FLUID_LOOKUP(name) table.name = library.Find(#name, &::name);
    ZUMO_FLUID_FUNCTIONS(ZUMO_FLUID_LOOKUP)
#undef ZUMO_FLUID_LOOKUP
}

const FluidSynthTable& Table() {
    return LoadOnce(kLibrary, &FindFunctions, "The MIDI synthesiser", "libfluidsynth3");
}

}  // namespace

void LoadFluidSynth() {
    Table();
}

}  // namespace media

using media::Table;

fluid_settings_t* new_fluid_settings(void) {
    return Table().new_fluid_settings();
}
void delete_fluid_settings(fluid_settings_t* settings) {
    Table().delete_fluid_settings(settings);
}
int fluid_settings_setstr(fluid_settings_t* settings, const char* name, const char* str) {
    return Table().fluid_settings_setstr(settings, name, str);
}
int fluid_settings_setnum(fluid_settings_t* settings, const char* name, double val) {
    return Table().fluid_settings_setnum(settings, name, val);
}
int fluid_settings_setint(fluid_settings_t* settings, const char* name, int val) {
    return Table().fluid_settings_setint(settings, name, val);
}
fluid_synth_t* new_fluid_synth(fluid_settings_t* settings) {
    return Table().new_fluid_synth(settings);
}
void delete_fluid_synth(fluid_synth_t* synth) {
    Table().delete_fluid_synth(synth);
}
int fluid_synth_sfload(fluid_synth_t* synth, const char* filename, int reset_presets) {
    return Table().fluid_synth_sfload(synth, filename, reset_presets);
}
int fluid_synth_write_float(fluid_synth_t* synth, int len, void* lout, int loff, int lincr,
                            void* rout, int roff, int rincr) {
    return Table().fluid_synth_write_float(synth, len, lout, loff, lincr, rout, roff, rincr);
}
int fluid_synth_system_reset(fluid_synth_t* synth) {
    return Table().fluid_synth_system_reset(synth);
}
int fluid_synth_handle_midi_event(void* data, fluid_midi_event_t* event) {
    return Table().fluid_synth_handle_midi_event(data, event);
}
int fluid_synth_count_midi_channels(fluid_synth_t* synth) {
    return Table().fluid_synth_count_midi_channels(synth);
}
int fluid_synth_get_program(fluid_synth_t* synth, int chan, int* sfont_id, int* bank_num,
                            int* preset_num) {
    return Table().fluid_synth_get_program(synth, chan, sfont_id, bank_num, preset_num);
}
fluid_sfont_t* fluid_synth_get_sfont_by_id(fluid_synth_t* synth, int id) {
    return Table().fluid_synth_get_sfont_by_id(synth, id);
}
fluid_preset_t* fluid_sfont_get_preset(fluid_sfont_t* sfont, int bank, int prenum) {
    return Table().fluid_sfont_get_preset(sfont, bank, prenum);
}
int fluid_synth_pin_preset(fluid_synth_t* synth, int sfont_id, int bank_num, int preset_num) {
    return Table().fluid_synth_pin_preset(synth, sfont_id, bank_num, preset_num);
}
int fluid_synth_unpin_preset(fluid_synth_t* synth, int sfont_id, int bank_num, int preset_num) {
    return Table().fluid_synth_unpin_preset(synth, sfont_id, bank_num, preset_num);
}
fluid_player_t* new_fluid_player(fluid_synth_t* synth) {
    return Table().new_fluid_player(synth);
}
void delete_fluid_player(fluid_player_t* player) {
    Table().delete_fluid_player(player);
}
int fluid_player_add_mem(fluid_player_t* player, const void* buffer, size_t len) {
    return Table().fluid_player_add_mem(player, buffer, len);
}
int fluid_player_play(fluid_player_t* player) {
    return Table().fluid_player_play(player);
}
int fluid_player_stop(fluid_player_t* player) {
    return Table().fluid_player_stop(player);
}
int fluid_player_seek(fluid_player_t* player, int ticks) {
    return Table().fluid_player_seek(player, ticks);
}
int fluid_player_get_status(fluid_player_t* player) {
    return Table().fluid_player_get_status(player);
}
int fluid_player_set_tempo(fluid_player_t* player, int tempo_type, double tempo) {
    return Table().fluid_player_set_tempo(player, tempo_type, tempo);
}
int fluid_player_set_playback_callback(fluid_player_t* player, handle_midi_event_func_t handler,
                                       void* handler_data) {
    return Table().fluid_player_set_playback_callback(player, handler, handler_data);
}
int fluid_player_set_loop(fluid_player_t* player, int loop) {
    return Table().fluid_player_set_loop(player, loop);
}
int fluid_player_get_total_ticks(fluid_player_t* player) {
    return Table().fluid_player_get_total_ticks(player);
}
int fluid_player_get_midi_tempo(fluid_player_t* player) {
    return Table().fluid_player_get_midi_tempo(player);
}
int fluid_player_get_current_tick(fluid_player_t* player) {
    return Table().fluid_player_get_current_tick(player);
}
int fluid_midi_event_get_velocity(const fluid_midi_event_t* evt) {
    return Table().fluid_midi_event_get_velocity(evt);
}
int fluid_midi_event_get_type(const fluid_midi_event_t* evt) {
    return Table().fluid_midi_event_get_type(evt);
}
int fluid_midi_event_get_key(const fluid_midi_event_t* evt) {
    return Table().fluid_midi_event_get_key(evt);
}
int fluid_midi_event_get_channel(const fluid_midi_event_t* evt) {
    return Table().fluid_midi_event_get_channel(evt);
}
fluid_log_function_t fluid_set_log_function(int level, fluid_log_function_t fun, void* data) {
    return Table().fluid_set_log_function(level, fun, data);
}
void fluid_version(int* major, int* minor, int* micro) {
    Table().fluid_version(major, minor, micro);
}
