// The SDL audio device, opened and closed whole with its driver, so a restarted server is found
// anew.
#pragma once

#include <cstdint>
#include <string>

#include "output/Backend.h"
#include "output/BlockSource.h"

namespace media {

// float32 stereo at the mixer's rate, whatever the hardware takes (SDL converts). Each open
// starts SDL's audio driver afresh: a driver that lost its server cannot reconnect.
class SdlDevice : public Backend {
public:
    // driverName: the driver to try; empty lets SDL and its environment (SDL_AUDIODRIVER...)
    // choose. asksServer: SDL may start its PulseAudio driver, which must not meet a server
    // without a sink. framesPerBuffer: the device's buffer; a request is heard at most one buffer
    // later.
    SdlDevice(std::string driverName, bool asksServer, int framesPerBuffer, BlockSource& source);
    ~SdlDevice() override;
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;

    Found Open() override;
    bool Start() override;
    void Close() override;
    bool StillPlaying() override;
    std::string Name() override;
    std::string LastError() override { return lastError_; }

private:
    // SDL's audio callback: the source and each buffer to fill.
    static void Callback(void* source, std::uint8_t* stream, int length);

    std::string driverName_;
    bool asksServer_;
    int framesPerBuffer_;
    BlockSource& source_;
    bool driverUp_ = false;
    // SDL's device id; 0 when none is open.
    std::uint32_t device_ = 0;
    std::string lastError_;
};

}  // namespace media
