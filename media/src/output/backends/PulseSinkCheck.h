// Asks a PulseAudio server (or PipeWire's PulseAudio interface) whether it has a sink to play to.
#pragma once

namespace media {

// True only when a server answers and names no default sink (its only sink was removed). SDL
// 2.26 must not be started then: its PulseAudio driver reads the missing sink's name and
// crashes. False when no server answers (SDL then looks for another driver) or it has a sink.
bool PulseServerHasNoSink();

}  // namespace media
