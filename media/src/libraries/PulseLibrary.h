// libpulse's functions that the engine calls, opened once the window shows.
#pragma once

#include <pulse/pulseaudio.h>

#include "libraries/LoadedLibrary.h"

// libpulse brings a dozen more libraries (its own common part, libsndfile and the codecs behind it)
// that would be loaded and relocated before the window could take a key, about four milliseconds
// of start-up: the loading thread opens it instead, and the output's thread before its first
// use of the server.
#define ZUMO_PULSE_FUNCTIONS(X)                      \
    X(pa_context_connect, kRequired)                 \
    X(pa_context_disconnect, kRequired)              \
    X(pa_context_errno, kRequired)                   \
    X(pa_context_get_server_info, kRequired)         \
    X(pa_context_get_state, kRequired)               \
    X(pa_context_move_sink_input_by_name, kRequired) \
    X(pa_context_new, kRequired)                     \
    X(pa_context_rttime_new, kRequired)              \
    X(pa_context_rttime_restart, kRequired)          \
    X(pa_context_set_state_callback, kRequired)      \
    X(pa_context_set_subscribe_callback, kRequired)  \
    X(pa_context_subscribe, kRequired)               \
    X(pa_context_unref, kRequired)                   \
    X(pa_mainloop_dispatch, kRequired)               \
    X(pa_mainloop_free, kRequired)                   \
    X(pa_mainloop_get_api, kRequired)                \
    X(pa_mainloop_new, kRequired)                    \
    X(pa_mainloop_poll, kRequired)                   \
    X(pa_mainloop_prepare, kRequired)                \
    X(pa_operation_cancel, kRequired)                \
    X(pa_operation_unref, kRequired)                 \
    X(pa_rtclock_now, kRequired)                     \
    X(pa_stream_begin_write, kRequired)              \
    X(pa_stream_cancel_write, kRequired)             \
    X(pa_stream_connect_playback, kRequired)         \
    X(pa_stream_disconnect, kRequired)               \
    X(pa_stream_get_device_name, kRequired)          \
    X(pa_stream_get_index, kRequired)                \
    X(pa_stream_get_latency, kRequired)              \
    X(pa_stream_get_state, kRequired)                \
    X(pa_stream_new, kRequired)                      \
    X(pa_stream_set_buffer_attr, kRequired)          \
    X(pa_stream_set_moved_callback, kRequired)       \
    X(pa_stream_set_state_callback, kRequired)       \
    X(pa_stream_set_underflow_callback, kRequired)   \
    X(pa_stream_set_write_callback, kRequired)       \
    X(pa_stream_update_timing_info, kRequired)       \
    X(pa_stream_get_timing_info, kRequired)          \
    X(pa_stream_writable_size, kRequired)            \
    X(pa_stream_unref, kRequired)                    \
    X(pa_stream_write, kRequired)                    \
    X(pa_strerror, kRequired)                        \
    X(pa_timeval_age, kRequired)                     \
    X(pa_timeval_load, kRequired)                    \
    X(pa_threaded_mainloop_free, kRequired)          \
    X(pa_threaded_mainloop_get_api, kRequired)       \
    X(pa_threaded_mainloop_lock, kRequired)          \
    X(pa_threaded_mainloop_new, kRequired)           \
    X(pa_threaded_mainloop_signal, kRequired)        \
    X(pa_threaded_mainloop_start, kRequired)         \
    X(pa_threaded_mainloop_stop, kRequired)          \
    X(pa_threaded_mainloop_unlock, kRequired)        \
    X(pa_threaded_mainloop_wait, kRequired)          \
    X(pa_usec_to_bytes, kRequired)

namespace media::pulse {

ZUMO_PULSE_FUNCTIONS(ZUMO_DECLARE_FUNCTION)

// Opens the library and finds every function above, once per process; later calls return at
// once. Throws MediaError when it cannot be used: naming the Debian package to install when it is
// missing, or the version needed when it lacks a required function (an optional one stays null).
void Load();

}  // namespace media::pulse
