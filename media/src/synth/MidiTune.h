// A standard MIDI file read once into the one form every later step works on: the vetting, the
// lead-in shift, the list of presets, and the bytes handed to the synthesiser's player.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace media {

// Real tunes stay far under a megabyte; anything past this is not read at all.
constexpr std::size_t kLargestTuneBytes = 4 * 1024 * 1024;

// What reading may cost, counted in work rather than time, so that a busy machine never refuses
// a good tune. Real tunes hold a few thousand events and never a hundred at one tick; the player
// keeps each event in an allocation of its own, so a hostile file of millions would cost seconds
// and a hundred megabytes before a note is heard. A track is read no further once it holds more
// than kMostEventsAtOneTick events at one tick (the vetting refuses that alone); the whole tune no
// further than kMostTuneEvents.
constexpr std::size_t kMostTuneEvents = 200000;
constexpr std::size_t kMostEventsAtOneTick = 1024;

constexpr unsigned char kMetaEvent = 0xFF;
constexpr unsigned char kTempoMeta = 0x51;

struct MidiEvent {
    std::uint64_t tick = 0;  // from the start of its track
    // A channel message's status (running status resolved), 0xF0 or 0xF7 for system exclusive,
    // kMetaEvent for a meta event.
    unsigned char status = 0;
    unsigned char metaType = 0;
    // A channel message's data bytes (the second is 0 when it has one).
    unsigned char first = 0;
    unsigned char second = 0;
    // A meta or system exclusive event's bytes, in MidiTune::bytes.
    std::uint32_t payloadOffset = 0;
    std::uint32_t payloadLength = 0;
    // A tempo event's value (its three bytes); the writer writes this one, not the payload.
    std::uint32_t microsecondsPerBeat = 0;

    bool IsTempo() const {
        return status == kMetaEvent && metaType == kTempoMeta && payloadLength == 3;
    }
};

struct MidiTrack {
    std::vector<MidiEvent> events;  // in order, end of track excluded
    std::uint64_t endTick = 0;      // where the track ends (its end-of-track event, or its last)
};

struct MidiTune {
    std::vector<unsigned char> bytes;  // the file as read, up to its last track
    std::uint16_t format = 0;
    std::uint16_t division = 0;  // ticks a beat, unless its top bit marks SMPTE frames
    std::vector<MidiTrack> tracks;
    // Reading stopped at kMostTuneEvents: the tune is not played.
    bool tooManyEvents = false;
};

// Null when the bytes do not start with an "MThd" header of at least one track followed by the
// "MTrk" chunks it announces, all complete. Whatever follows the last track is no part of the
// tune. A track's events are read as far as they make sense; what follows the first byte that
// does not is dropped, so the player only ever sees what was read here.
std::optional<MidiTune> ReadMidiTune(std::vector<unsigned char> bytes);

// The tune as a standard MIDI file, every event (end of track included) `leadInTicks` later.
std::vector<unsigned char> WriteStandardMidiFile(const MidiTune& tune, std::uint64_t leadInTicks);

}  // namespace media
