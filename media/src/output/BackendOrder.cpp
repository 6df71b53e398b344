// The order in which the default output is looked for: the sound server's own stream, then SDL.
#include "output/BackendOrder.h"

#include <stdlib.h>

#include <string>

#include "output/backends/PulseStream.h"
#include "output/backends/SdlDevice.h"

namespace media {

std::vector<BackendMaker> DefaultBackends(const char* driverName, int framesPerBuffer) {
    const char* environment = getenv("SDL_AUDIODRIVER");
    const std::string chosen = driverName != nullptr    ? driverName
                               : environment != nullptr ? environment
                                                        : "";
    // The server's own stream plays where SDL would try PulseAudio first: no driver named, or
    // PulseAudio named first. A test or a user naming another driver (disk, dummy, alsa) gets it.
    const bool serverFirst = chosen.empty() || chosen.rfind("pulseaudio", 0) == 0;
    // SDL asks the server itself when no driver is named or PulseAudio is in the list.
    const bool sdlAsksServer = chosen.empty() || chosen.find("pulseaudio") != std::string::npos;
    std::vector<BackendMaker> order;
    if (serverFirst) {
        order.push_back([](BlockSource& source) { return std::make_unique<PulseStream>(source); });
    }
    order.push_back([named = std::string(driverName != nullptr ? driverName : ""), sdlAsksServer,
                     framesPerBuffer](BlockSource& source) {
        return std::make_unique<SdlDevice>(named, sdlAsksServer, framesPerBuffer, source);
    });
    return order;
}

}  // namespace media
