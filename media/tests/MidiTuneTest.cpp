// The one reader of MIDI bytes: what it keeps of a track, what it drops, and that the file it
// writes for the player reads back as the same tune, every event shifted by the lead-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "synth/MidiTune.h"
#include "synth/TuneScan.h"

namespace media::test {
namespace {

// A format 0 file of one track at 480 ticks a beat.
std::vector<unsigned char> OneTrackFile(const std::vector<unsigned char>& track) {
    std::vector<unsigned char> bytes = {'M', 'T', 'h', 'd',  0,    0,   0,   6,   0,
                                        0,   0,   1,   0x01, 0xE0, 'M', 'T', 'r', 'k'};
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<unsigned char>(track.size() >> shift));
    }
    bytes.reserve(bytes.size() + track.size());
    bytes.insert(bytes.end(), track.begin(), track.end());
    return bytes;
}

struct Seen {
    std::uint64_t tick;
    unsigned char status;
    unsigned char first;
    unsigned char second;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> Events(const MidiTrack& track) {
    std::vector<Seen> seen;
    for (const MidiEvent& event : track.events) {
        seen.push_back({event.tick, event.status, event.first, event.second});
    }
    return seen;
}

// clang-format off
// Running status, a program change (one data byte), a system exclusive message, a tempo and a
// text event, then the end of the track two beats in.
const std::vector<unsigned char> kMixedTrack = {
    0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // tempo: 500 000 us a beat
    0x00, 0xC2, 0x05,                          // channel 3: program 5
    0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7,        // system exclusive
    0x60, 0x92, 0x3C, 0x40,                    // note on at tick 96
    0x60, 0x3E, 0x40,                          // running status, tick 192
    0x00, 0xFF, 0x01, 0x02, 'h', 'i',          // text
    0x87, 0x40, 0x82, 0x3C, 0x00,              // note off at tick 1152
    0x81, 0x30, 0xFF, 0x2F, 0x00,              // end of track at tick 1328
};
// clang-format on

// Every event is kept with its absolute tick and its status resolved; the tempo is read; the
// track ends at its end-of-track event.
TEST(MidiTuneTest, ReadsEveryEventOfATrack) {
    const std::optional<MidiTune> tune = ReadMidiTune(OneTrackFile(kMixedTrack));
    ASSERT_TRUE(tune.has_value());
    ASSERT_EQ(tune->tracks.size(), 1u);
    const MidiTrack& track = tune->tracks[0];
    const std::vector<Seen> expected = {
        {0, kMetaEvent, 0, 0},  {0, 0xC2, 0x05, 0},      {0, 0xF0, 0, 0},
        {96, 0x92, 0x3C, 0x40}, {192, 0x92, 0x3E, 0x40}, {192, kMetaEvent, 0, 0},
        {1152, 0x82, 0x3C, 0},
    };
    EXPECT_EQ(Events(track), expected);
    EXPECT_EQ(track.endTick, 1328u);
    EXPECT_TRUE(track.events[0].IsTempo());
    EXPECT_EQ(track.events[0].microsecondsPerBeat, 500000u);
    EXPECT_EQ(track.events[2].payloadLength, 3u);
    EXPECT_FALSE(tune->tooManyEvents);
}

// What the player is handed reads back as the same tune, one tick later, payloads and tempo
// included; a delta made too long for one number by the lead-in is bridged.
TEST(MidiTuneTest, TheWrittenFileReadsBackShiftedByTheLeadIn) {
    const std::vector<unsigned char> farNote = {0xFF, 0xFF, 0xFF, 0x7F, 0x90, 0x3C, 0x40, 0x10,
                                                0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    for (const std::vector<unsigned char>& track : {kMixedTrack, farNote}) {
        const MidiTune tune = *ReadMidiTune(OneTrackFile(track));
        const std::optional<MidiTune> written = ReadMidiTune(WriteStandardMidiFile(tune, 1));
        ASSERT_TRUE(written.has_value());
        ASSERT_EQ(written->tracks.size(), 1u);
        std::vector<Seen> expected;
        for (const MidiEvent& event : tune.tracks[0].events) {
            expected.push_back({event.tick + 1, event.status, event.first, event.second});
        }
        std::vector<Seen> read;
        for (const MidiEvent& event : written->tracks[0].events) {
            if (event.status == kMetaEvent && event.metaType == 0x01 && event.payloadLength == 0) {
                continue;  // the bridge
            }
            read.push_back({event.tick, event.status, event.first, event.second});
            if (event.status >= 0xF0) {
                const auto payload = written->bytes.begin() + event.payloadOffset;
                const MidiEvent& original = tune.tracks[0].events[read.size() - 1];
                const auto originalPayload = tune.bytes.begin() + original.payloadOffset;
                EXPECT_TRUE(std::equal(payload, payload + event.payloadLength, originalPayload,
                                       originalPayload + original.payloadLength));
            }
        }
        EXPECT_EQ(read, expected);
        EXPECT_EQ(written->tracks[0].endTick, tune.tracks[0].endTick + 1);
    }
}

// A track is kept up to the first byte that makes no sense; the rest never reaches the player.
TEST(MidiTuneTest, ATrackEndsAtItsFirstSenselessByte) {
    struct Case {
        const char* what;
        std::vector<unsigned char> tail;
    };
    const Case cases[] = {
        {"system message that belongs in no file", {0x00, 0xF2, 0x00, 0x00}},
        {"number of five bytes", {0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x90, 0x3C, 0x40}},
        {"meta event longer than the track", {0x00, 0xFF, 0x01, 0x7F, 'x'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> track = {0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00};
        const std::size_t sensible = 2;
        track.insert(track.end(), c.tail.begin(), c.tail.end());
        track.insert(track.end(), {0x00, 0x90, 0x40, 0x40, 0x00, 0xFF, 0x2F, 0x00});
        const MidiTune tune = *ReadMidiTune(OneTrackFile(track));
        EXPECT_EQ(tune.tracks[0].events.size(), sensible);
        EXPECT_EQ(tune.tracks[0].endTick, 96u);
        const MidiTune written = *ReadMidiTune(WriteStandardMidiFile(tune, 0));
        EXPECT_EQ(Events(written.tracks[0]), Events(tune.tracks[0]));
    }
}

// Every preset a program change can select is listed: each program with each bank its channel
// selects (bank 0 included, where a missing bank falls back), and the drum kit of that number.
TEST(MidiTuneTest, ThePresetsOfEveryProgramChange) {
    // clang-format off
    const std::vector<unsigned char> track = {
        0x00, 0xC0, 0x05,        // channel 1: program 5
        0x00, 0xB0, 0x00, 0x08,  // then bank 8
        0x00, 0xC0, 0x06,        // program 6
        0x00, 0xC9, 0x19,        // drums: kit 25
        0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00,
        0x00, 0xFF, 0x2F, 0x00,
    };
    // clang-format on
    const std::optional<TuneShape> shape = ScanTune(*ReadMidiTune(OneTrackFile(track)));
    ASSERT_TRUE(shape.has_value());
    const std::vector<TunePreset> expected = {{0, 5}, {0, 6},   {0, 25},  {8, 5},
                                              {8, 6}, {128, 5}, {128, 6}, {128, 25}};
    EXPECT_EQ(shape->presets, expected);
}

}  // namespace
}  // namespace media::test
