// The one reader of MIDI bytes in the project, and the writer of what the player is handed.
#include "synth/MidiTune.h"

#include <cstring>

namespace media {

namespace {

constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kMinimumHeaderLength = 6;
constexpr unsigned char kEndOfTrackMeta = 0x2F;
constexpr std::uint64_t kLargestDelta = 0x0FFFFFFF;  // four bytes of seven bits

std::uint32_t BigEndian32(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

std::uint16_t BigEndian16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

bool HasChunkAt(const std::vector<unsigned char>& bytes, std::size_t offset, const char* id) {
    return offset + kChunkHeaderSize <= bytes.size() &&
           std::memcmp(bytes.data() + offset, id, 4) == 0;
}

// One track's bytes, read forward; every read past the end fails.
class TrackReader {
public:
    TrackReader(const std::vector<unsigned char>& bytes, std::size_t begin, std::size_t end)
        : bytes_(bytes), at_(begin), end_(end) {}

    bool AtEnd() const { return at_ >= end_; }
    std::size_t Here() const { return at_; }
    bool Byte(unsigned char& value) {
        if (at_ >= end_) {
            return false;
        }
        value = bytes_[at_++];
        return true;
    }
    // A variable-length number: at most four bytes of seven bits.
    bool Number(std::uint32_t& value) {
        value = 0;
        for (int count = 0; count < 4; ++count) {
            unsigned char byte = 0;
            if (!Byte(byte)) {
                return false;
            }
            value = (value << 7) | (byte & 0x7Fu);
            if ((byte & 0x80u) == 0) {
                return true;
            }
        }
        return false;
    }
    bool Skip(std::uint32_t count) {
        if (end_ - at_ < count) {
            return false;
        }
        at_ += count;
        return true;
    }

private:
    const std::vector<unsigned char>& bytes_;
    std::size_t at_;
    std::size_t end_;
};

// Data bytes after each status: note off, note on, key pressure, control, program, channel
// pressure, pitch bend.
int DataBytes(unsigned char status) {
    static constexpr int kCounts[] = {2, 2, 2, 2, 1, 1, 2};
    return kCounts[(status >> 4) - 8];
}

// Reads the event after its delta; false at the first byte that makes no sense, or at the end of
// the track (endOfTrack then set).
bool ReadEvent(const std::vector<unsigned char>& bytes, TrackReader& reader,
               unsigned char& runningStatus, MidiEvent& event, bool& endOfTrack) {
    unsigned char status = 0;
    if (!reader.Byte(status)) {
        return false;
    }
    if (status == kMetaEvent || status == 0xF0 || status == 0xF7) {
        std::uint32_t length = 0;
        if ((status == kMetaEvent && !reader.Byte(event.metaType)) || !reader.Number(length)) {
            return false;
        }
        event.status = status;
        event.payloadOffset = static_cast<std::uint32_t>(reader.Here());
        event.payloadLength = length;
        if (!reader.Skip(length)) {
            return false;
        }
        if (event.IsTempo()) {
            event.microsecondsPerBeat = (std::uint32_t{bytes[event.payloadOffset]} << 16) |
                                        (std::uint32_t{bytes[event.payloadOffset + 1]} << 8) |
                                        bytes[event.payloadOffset + 2];
        }
        endOfTrack = status == kMetaEvent && event.metaType == kEndOfTrackMeta;
        return !endOfTrack;
    }
    if (status & 0x80u) {
        if (status >= 0xF0) {
            return false;  // no other system message belongs in a file
        }
        runningStatus = status;
        if (!reader.Byte(event.first)) {
            return false;
        }
    } else if (runningStatus == 0) {
        return false;
    } else {
        event.first = status;
    }
    event.status = runningStatus;
    return DataBytes(runningStatus) == 1 || reader.Byte(event.second);
}

// Reads one track's events until its end, the first byte that makes no sense, or a bound;
// `eventsLeft` counts down the tune's bound. Meta events are not counted at their tick: the
// synthesiser never takes them.
MidiTrack ReadTrack(const std::vector<unsigned char>& bytes, TrackReader reader,
                    std::size_t& eventsLeft, bool& tooManyEvents) {
    MidiTrack track;
    unsigned char runningStatus = 0;
    std::uint64_t tick = 0;
    std::uint64_t busyTick = 0;
    std::size_t eventsAtBusyTick = 0;
    while (!reader.AtEnd() && eventsAtBusyTick <= kMostEventsAtOneTick) {
        std::uint32_t delta = 0;
        if (!reader.Number(delta)) {
            break;
        }
        tick += delta;
        MidiEvent event;
        event.tick = tick;
        bool endOfTrack = false;
        if (!ReadEvent(bytes, reader, runningStatus, event, endOfTrack)) {
            track.endTick = endOfTrack ? tick : track.endTick;
            break;
        }
        if (eventsLeft == 0) {
            tooManyEvents = true;
            break;
        }
        track.events.push_back(event);
        track.endTick = tick;
        --eventsLeft;
        if (event.status != kMetaEvent) {
            eventsAtBusyTick = tick == busyTick ? eventsAtBusyTick + 1 : 1;
            busyTick = tick;
        }
    }
    return track;
}

void PutBigEndian(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(value >> shift));
    }
}

void PutNumber(std::vector<unsigned char>& out, std::uint32_t value) {
    unsigned char groups[4];
    int count = 0;
    do {
        groups[count++] = static_cast<unsigned char>(value & 0x7Fu);
        value >>= 7;
    } while (value != 0);
    while (count > 1) {
        out.push_back(groups[--count] | 0x80u);
    }
    out.push_back(groups[0]);
}

// A delta too long for one number (the lead-in can make one) is bridged by empty text events,
// which the player ignores.
void PutDelta(std::vector<unsigned char>& out, std::uint64_t delta) {
    while (delta > kLargestDelta) {
        PutNumber(out, std::uint32_t(kLargestDelta));
        out.insert(out.end(), {kMetaEvent, 0x01, 0x00});
        delta -= kLargestDelta;
    }
    PutNumber(out, std::uint32_t(delta));
}

void PutEvent(std::vector<unsigned char>& out, const MidiTune& tune, const MidiEvent& event) {
    out.push_back(event.status);
    if (event.status < 0xF0) {
        out.push_back(event.first);
        if (DataBytes(event.status) == 2) {
            out.push_back(event.second);
        }
        return;
    }
    if (event.status == kMetaEvent) {
        out.push_back(event.metaType);
    }
    if (event.IsTempo()) {
        out.push_back(3);
        PutBigEndian(out, event.microsecondsPerBeat, 3);
        return;
    }
    PutNumber(out, event.payloadLength);
    const auto payload = tune.bytes.begin() + std::ptrdiff_t(event.payloadOffset);
    out.insert(out.end(), payload, payload + std::ptrdiff_t(event.payloadLength));
}

}  // namespace

std::optional<MidiTune> ReadMidiTune(std::vector<unsigned char> bytes) {
    if (!HasChunkAt(bytes, 0, "MThd")) {
        return std::nullopt;
    }
    const std::uint32_t headerLength = BigEndian32(bytes.data() + 4);
    if (headerLength < kMinimumHeaderLength || headerLength > bytes.size() - kChunkHeaderSize) {
        return std::nullopt;
    }
    MidiTune tune;
    tune.format = BigEndian16(bytes.data() + 8);
    const std::uint16_t trackCount = BigEndian16(bytes.data() + 10);
    tune.division = BigEndian16(bytes.data() + 12);
    if (trackCount == 0) {
        return std::nullopt;
    }
    // The whole chunk layout first: a file with a track missing is no tune, however its first
    // tracks read.
    std::vector<std::size_t> trackOffsets;
    std::size_t offset = kChunkHeaderSize + headerLength;
    for (std::uint16_t track = 0; track < trackCount; ++track) {
        if (!HasChunkAt(bytes, offset, "MTrk")) {
            return std::nullopt;
        }
        const std::uint32_t trackLength = BigEndian32(bytes.data() + offset + 4);
        trackOffsets.push_back(offset + kChunkHeaderSize);
        offset += kChunkHeaderSize;
        if (trackLength > bytes.size() - offset) {
            return std::nullopt;
        }
        offset += trackLength;
    }
    bytes.resize(offset);
    tune.bytes = std::move(bytes);
    std::size_t eventsLeft = kMostTuneEvents;
    for (std::size_t begin : trackOffsets) {
        const std::size_t end = begin + BigEndian32(tune.bytes.data() + begin - 4);
        tune.tracks.push_back(ReadTrack(tune.bytes, TrackReader(tune.bytes, begin, end), eventsLeft,
                                        tune.tooManyEvents));
    }
    return tune;
}

std::vector<unsigned char> WriteStandardMidiFile(const MidiTune& tune, std::uint64_t leadInTicks) {
    std::vector<unsigned char> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    PutBigEndian(out, tune.format, 2);
    PutBigEndian(out, std::uint32_t(tune.tracks.size()), 2);
    PutBigEndian(out, tune.division, 2);
    for (const MidiTrack& track : tune.tracks) {
        std::vector<unsigned char> body;
        std::uint64_t tick = 0;
        for (const MidiEvent& event : track.events) {
            PutDelta(body, event.tick + leadInTicks - tick);
            tick = event.tick + leadInTicks;
            PutEvent(body, tune, event);
        }
        PutDelta(body, track.endTick + leadInTicks - tick);
        body.insert(body.end(), {kMetaEvent, kEndOfTrackMeta, 0x00});
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        PutBigEndian(out, std::uint32_t(body.size()), 4);
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

}  // namespace media
