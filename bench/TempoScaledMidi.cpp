// Reads the tune through the engine's own reader, scales every tempo event and writes it back.
#include "TempoScaledMidi.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "synth/MidiTune.h"

namespace bench {

std::vector<unsigned char> TempoScaledMidi(std::vector<unsigned char> midi, double factor) {
    std::optional<media::MidiTune> tune = media::ReadMidiTune(std::move(midi));
    if (!tune) {
        throw std::runtime_error("not a standard MIDI file");
    }
    for (media::MidiTrack& track : tune->tracks) {
        for (media::MidiEvent& event : track.events) {
            if (event.IsTempo()) {
                event.microsecondsPerBeat =
                    static_cast<std::uint32_t>(std::lround(event.microsecondsPerBeat / factor));
            }
        }
    }
    return media::WriteStandardMidiFile(*tune, 0);
}

}  // namespace bench
