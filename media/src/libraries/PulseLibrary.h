// libpulse's functions that the engine calls, opened once the window shows.
#pragma once

#include <pulse/pulseaudio.h>

#include "libraries/LoadedLibrary.h"

// libpulse brings a dozen more libraries (its own common part, libsndfile and the codecs behind it)
// that would be loaded and relocated before the window could take a key, about four milliseconds
// of start-up: the loading thread opens it instead, and the output's thread before its first
// use of the server.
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
    X(pa_stream_update_timing_info)       \
    X(pa_stream_get_timing_info)          \
    X(pa_stream_writable_size)            \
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

namespace media::pulse {

ZUMO_PULSE_FUNCTIONS(ZUMO_DECLARE_FUNCTION)

// Opens the library and finds every function above, once per process; later calls return at
// once. Throws MediaError, naming the Debian package to install, when it cannot be loaded.
void Load();

}  // namespace media::pulse
