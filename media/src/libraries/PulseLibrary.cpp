// The libpulse functions the engine calls, found with dlopen on first use instead of linked:
// libpulse brings a dozen more libraries (its own common part, libsndfile and the codecs behind
// it) that would be loaded and relocated before the window could take a key, about four
// milliseconds of start-up. Each function keeps libpulse's own name and declaration (its headers
// check that they match) and passes its call on, so the code that uses them is written as
// against the library itself.
#include "libraries/PulseLibrary.h"

#include <pulse/pulseaudio.h>

#include "libraries/LoadedLibrary.h"

// Every function used, in one list: its table entry and its lookup.
#define ZUMO_PULSE_FUNCTIONS(X)           \
    X(pa_context_connect)                 \
    X(pa_context_disconnect)              \
    X(pa_context_errno)                   \
    X(pa_context_get_server_info)         \
    X(pa_context_get_state)               \
    X(pa_context_move_sink_input_by_name) \
    X(pa_context_new)                     \
    X(pa_context_rttime_new)              \
    X(pa_context_rttime_restart)          \
    X(pa_context_set_state_callback)      \
    X(pa_context_set_subscribe_callback)  \
    X(pa_context_subscribe)               \
    X(pa_context_unref)                   \
    X(pa_mainloop_dispatch)               \
    X(pa_mainloop_free)                   \
    X(pa_mainloop_get_api)                \
    X(pa_mainloop_new)                    \
    X(pa_mainloop_poll)                   \
    X(pa_mainloop_prepare)                \
    X(pa_operation_cancel)                \
    X(pa_operation_unref)                 \
    X(pa_rtclock_now)                     \
    X(pa_stream_begin_write)              \
    X(pa_stream_cancel_write)             \
    X(pa_stream_connect_playback)         \
    X(pa_stream_disconnect)               \
    X(pa_stream_get_device_name)          \
    X(pa_stream_get_index)                \
    X(pa_stream_get_latency)              \
    X(pa_stream_get_state)                \
    X(pa_stream_new)                      \
    X(pa_stream_set_buffer_attr)          \
    X(pa_stream_set_state_callback)       \
    X(pa_stream_set_underflow_callback)   \
    X(pa_stream_set_write_callback)       \
    X(pa_stream_unref)                    \
    X(pa_stream_write)                    \
    X(pa_strerror)                        \
    X(pa_threaded_mainloop_free)          \
    X(pa_threaded_mainloop_get_api)       \
    X(pa_threaded_mainloop_lock)          \
    X(pa_threaded_mainloop_new)           \
    X(pa_threaded_mainloop_signal)        \
    X(pa_threaded_mainloop_start)         \
    X(pa_threaded_mainloop_stop)          \
    X(pa_threaded_mainloop_unlock)        \
    X(pa_threaded_mainloop_wait)          \
    X(pa_usec_to_bytes)

namespace media {
namespace {

// The name Debian's libpulse0 installs; the package is a dependency of the programs'.
constexpr const char* kLibrary = "libpulse.so.0";

struct PulseTable {
#define ZUMO_PULSE_ENTRY(name) decltype(&::name) name = nullptr;
    ZUMO_PULSE_FUNCTIONS(ZUMO_PULSE_ENTRY)
#undef ZUMO_PULSE_ENTRY
};

void FindFunctions(LoadedLibrary& library, PulseTable& table) {
#define ZUMO_PULSE_LOOKUP(name) table.name = library.Find(#name, &::name);
    ZUMO_PULSE_FUNCTIONS(ZUMO_PULSE_LOOKUP)
#undef ZUMO_PULSE_LOOKUP
}

const PulseTable& Table() {
    return LoadOnce(kLibrary, &FindFunctions, "The sound server's library", "libpulse0");
}

}  // namespace

void LoadPulse() {
    Table();
}

}  // namespace media

using media::Table;

int pa_context_connect(pa_context* c, const char* server, pa_context_flags_t flags,
                       const pa_spawn_api* api) {
    return Table().pa_context_connect(c, server, flags, api);
}
void pa_context_disconnect(pa_context* c) {
    Table().pa_context_disconnect(c);
}
int pa_context_errno(const pa_context* c) {
    return Table().pa_context_errno(c);
}
pa_operation* pa_context_get_server_info(pa_context* c, pa_server_info_cb_t cb, void* userdata) {
    return Table().pa_context_get_server_info(c, cb, userdata);
}
pa_context_state_t pa_context_get_state(const pa_context* c) {
    return Table().pa_context_get_state(c);
}
pa_operation* pa_context_move_sink_input_by_name(pa_context* c, uint32_t idx, const char* sink_name,
                                                 pa_context_success_cb_t cb, void* userdata) {
    return Table().pa_context_move_sink_input_by_name(c, idx, sink_name, cb, userdata);
}
pa_context* pa_context_new(pa_mainloop_api* mainloop, const char* name) {
    return Table().pa_context_new(mainloop, name);
}
pa_time_event* pa_context_rttime_new(const pa_context* c, pa_usec_t usec, pa_time_event_cb_t cb,
                                     void* userdata) {
    return Table().pa_context_rttime_new(c, usec, cb, userdata);
}
void pa_context_rttime_restart(const pa_context* c, pa_time_event* e, pa_usec_t usec) {
    Table().pa_context_rttime_restart(c, e, usec);
}
void pa_context_set_state_callback(pa_context* c, pa_context_notify_cb_t cb, void* userdata) {
    Table().pa_context_set_state_callback(c, cb, userdata);
}
void pa_context_set_subscribe_callback(pa_context* c, pa_context_subscribe_cb_t cb,
                                       void* userdata) {
    Table().pa_context_set_subscribe_callback(c, cb, userdata);
}
pa_operation* pa_context_subscribe(pa_context* c, pa_subscription_mask_t m,
                                   pa_context_success_cb_t cb, void* userdata) {
    return Table().pa_context_subscribe(c, m, cb, userdata);
}
void pa_context_unref(pa_context* c) {
    Table().pa_context_unref(c);
}
int pa_mainloop_dispatch(pa_mainloop* m) {
    return Table().pa_mainloop_dispatch(m);
}
void pa_mainloop_free(pa_mainloop* m) {
    Table().pa_mainloop_free(m);
}
pa_mainloop_api* pa_mainloop_get_api(pa_mainloop* m) {
    return Table().pa_mainloop_get_api(m);
}
pa_mainloop* pa_mainloop_new(void) {
    return Table().pa_mainloop_new();
}
int pa_mainloop_poll(pa_mainloop* m) {
    return Table().pa_mainloop_poll(m);
}
int pa_mainloop_prepare(pa_mainloop* m, int timeout) {
    return Table().pa_mainloop_prepare(m, timeout);
}
void pa_operation_cancel(pa_operation* o) {
    Table().pa_operation_cancel(o);
}
void pa_operation_unref(pa_operation* o) {
    Table().pa_operation_unref(o);
}
pa_usec_t pa_rtclock_now(void) {
    return Table().pa_rtclock_now();
}
int pa_stream_begin_write(pa_stream* p, void** data, size_t* nbytes) {
    return Table().pa_stream_begin_write(p, data, nbytes);
}
int pa_stream_cancel_write(pa_stream* p) {
    return Table().pa_stream_cancel_write(p);
}
int pa_stream_connect_playback(pa_stream* s, const char* dev, const pa_buffer_attr* attr,
                               pa_stream_flags_t flags, const pa_cvolume* volume,
                               pa_stream* sync_stream) {
    return Table().pa_stream_connect_playback(s, dev, attr, flags, volume, sync_stream);
}
int pa_stream_disconnect(pa_stream* s) {
    return Table().pa_stream_disconnect(s);
}
const char* pa_stream_get_device_name(const pa_stream* s) {
    return Table().pa_stream_get_device_name(s);
}
uint32_t pa_stream_get_index(const pa_stream* s) {
    return Table().pa_stream_get_index(s);
}
int pa_stream_get_latency(pa_stream* s, pa_usec_t* r_usec, int* negative) {
    return Table().pa_stream_get_latency(s, r_usec, negative);
}
pa_stream_state_t pa_stream_get_state(const pa_stream* p) {
    return Table().pa_stream_get_state(p);
}
pa_stream* pa_stream_new(pa_context* c, const char* name, const pa_sample_spec* ss,
                         const pa_channel_map* map) {
    return Table().pa_stream_new(c, name, ss, map);
}
pa_operation* pa_stream_set_buffer_attr(pa_stream* s, const pa_buffer_attr* attr,
                                        pa_stream_success_cb_t cb, void* userdata) {
    return Table().pa_stream_set_buffer_attr(s, attr, cb, userdata);
}
void pa_stream_set_state_callback(pa_stream* s, pa_stream_notify_cb_t cb, void* userdata) {
    Table().pa_stream_set_state_callback(s, cb, userdata);
}
void pa_stream_set_underflow_callback(pa_stream* p, pa_stream_notify_cb_t cb, void* userdata) {
    Table().pa_stream_set_underflow_callback(p, cb, userdata);
}
void pa_stream_set_write_callback(pa_stream* p, pa_stream_request_cb_t cb, void* userdata) {
    Table().pa_stream_set_write_callback(p, cb, userdata);
}
void pa_stream_unref(pa_stream* s) {
    Table().pa_stream_unref(s);
}
int pa_stream_write(pa_stream* p, const void* data, size_t nbytes, pa_free_cb_t free_cb,
                    int64_t offset, pa_seek_mode_t seek) {
    return Table().pa_stream_write(p, data, nbytes, free_cb, offset, seek);
}
const char* pa_strerror(int error) {
    return Table().pa_strerror(error);
}
void pa_threaded_mainloop_free(pa_threaded_mainloop* m) {
    Table().pa_threaded_mainloop_free(m);
}
pa_mainloop_api* pa_threaded_mainloop_get_api(pa_threaded_mainloop* m) {
    return Table().pa_threaded_mainloop_get_api(m);
}
void pa_threaded_mainloop_lock(pa_threaded_mainloop* m) {
    Table().pa_threaded_mainloop_lock(m);
}
pa_threaded_mainloop* pa_threaded_mainloop_new(void) {
    return Table().pa_threaded_mainloop_new();
}
void pa_threaded_mainloop_signal(pa_threaded_mainloop* m, int wait_for_accept) {
    Table().pa_threaded_mainloop_signal(m, wait_for_accept);
}
int pa_threaded_mainloop_start(pa_threaded_mainloop* m) {
    return Table().pa_threaded_mainloop_start(m);
}
void pa_threaded_mainloop_stop(pa_threaded_mainloop* m) {
    Table().pa_threaded_mainloop_stop(m);
}
void pa_threaded_mainloop_unlock(pa_threaded_mainloop* m) {
    Table().pa_threaded_mainloop_unlock(m);
}
void pa_threaded_mainloop_wait(pa_threaded_mainloop* m) {
    Table().pa_threaded_mainloop_wait(m);
}
size_t pa_usec_to_bytes(pa_usec_t t, const pa_sample_spec* spec) {
    return Table().pa_usec_to_bytes(t, spec);
}
