// A short-lived PulseAudio client that reads the server's default sink and hangs up.
#include "output/backends/PulseSinkCheck.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>

#include <chrono>

#include "libraries/PulseLibrary.h"

namespace media {

namespace {

struct ServerAnswer {
    bool answered = false;
    bool hasSink = false;
};

void OnServerInfo(pa_context* /*context*/, const pa_server_info* info, void* userdata) {
    auto* answer = static_cast<ServerAnswer*>(userdata);
    answer->answered = true;
    answer->hasSink =
        info != nullptr && info->default_sink_name != nullptr && info->default_sink_name[0] != '\0';
}

// A local server answers in milliseconds; a hung one must not hold the output's thread long.
constexpr std::chrono::milliseconds kPatience{500};

}  // namespace

bool PulseServerHasNoSink() {
    pulse::Load();
    pa_mainloop* loop = pulse::pa_mainloop_new();
    if (loop == nullptr) {
        return false;
    }
    pa_context* context = pulse::pa_context_new(pulse::pa_mainloop_get_api(loop), "sink check");
    ServerAnswer answer;
    // No autospawn: a server that is not running is SDL's to find or start.
    if (context != nullptr &&
        pulse::pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        pa_operation* query = nullptr;
        while (!answer.answered && std::chrono::steady_clock::now() < deadline) {
            const pa_context_state_t state = pulse::pa_context_get_state(context);
            if (!PA_CONTEXT_IS_GOOD(state)) {
                break;
            }
            if (state == PA_CONTEXT_READY && query == nullptr) {
                query = pulse::pa_context_get_server_info(context, &OnServerInfo, &answer);
            }
            // Waits up to 10 ms for the server, so the deadline is looked at often.
            if (pulse::pa_mainloop_prepare(loop, 10000) < 0 || pulse::pa_mainloop_poll(loop) < 0 ||
                pulse::pa_mainloop_dispatch(loop) < 0) {
                break;
            }
        }
        if (query != nullptr) {
            pulse::pa_operation_cancel(query);
            pulse::pa_operation_unref(query);
        }
        pulse::pa_context_disconnect(context);
    }
    if (context != nullptr) {
        pulse::pa_context_unref(context);
    }
    pulse::pa_mainloop_free(loop);
    return answer.answered && !answer.hasSink;
}

}  // namespace media
