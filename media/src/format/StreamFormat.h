// The format of the one stream every output plays and every sound is made in: rate, channels and
// the device's block.
#pragma once

namespace media::stream {

// Interleaved float32 frames at this rate and this many channels, from the synthesiser and the
// effects through the mixer to each backend (SDL and the sound server convert for the hardware).
inline constexpr int kSampleRate = 48000;
inline constexpr int kChannels = 2;
// The block an SDL device asks for at a time, and the silent output's: through them a request is
// heard at most one block later. The server's stream sets its own refill (PulseStream).
inline constexpr int kDeviceBlockFrames = 512;

}  // namespace media::stream
