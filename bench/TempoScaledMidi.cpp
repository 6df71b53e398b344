// Walks each track's events (running status, meta and system exclusive events included) and
// rewrites the three bytes of every tempo event in place, so no length changes.
#include "TempoScaledMidi.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace bench {

namespace {

struct Reader {
    std::vector<unsigned char>& bytes;
    std::size_t position;
    std::size_t end;

    unsigned char Next() {
        if (position >= end) {
            throw std::runtime_error("MIDI track ends inside an event");
        }
        return bytes[position++];
    }
    std::size_t VariableLength() {
        std::size_t value = 0;
        for (int count = 0; count < 4; ++count) {
            const unsigned char byte = Next();
            value = (value << 7) | (byte & 0x7f);
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
        throw std::runtime_error("MIDI number longer than four bytes");
    }
};

std::size_t BigEndian(const std::vector<unsigned char>& bytes, std::size_t at, int count) {
    std::size_t value = 0;
    for (int index = 0; index < count; ++index) {
        value = (value << 8) | bytes.at(at + std::size_t(index));
    }
    return value;
}

// Data bytes after a channel status byte: two, except program change and channel pressure.
int ChannelDataBytes(unsigned char status) {
    const unsigned char kind = status & 0xf0;
    return (kind == 0xc0 || kind == 0xd0) ? 1 : 2;
}

void ScaleTrack(Reader reader, double factor) {
    unsigned char runningStatus = 0;
    while (reader.position < reader.end) {
        reader.VariableLength();  // delta time
        unsigned char status = reader.Next();
        if (status == 0xff) {
            const unsigned char type = reader.Next();
            const std::size_t length = reader.VariableLength();
            if (type == 0x51 && length == 3) {
                const std::size_t at = reader.position;
                const double perBeat = double(BigEndian(reader.bytes, at, 3)) / factor;
                const auto scaled = static_cast<unsigned long>(std::lround(perBeat));
                reader.bytes[at] = (scaled >> 16) & 0xff;
                reader.bytes[at + 1] = (scaled >> 8) & 0xff;
                reader.bytes[at + 2] = scaled & 0xff;
            }
            reader.position += length;
        } else if (status == 0xf0 || status == 0xf7) {
            reader.position += reader.VariableLength();
        } else {
            int dataBytes = 0;
            if (status & 0x80) {
                runningStatus = status;
                dataBytes = ChannelDataBytes(status);
            } else {
                // Running status: this byte was already the first data byte.
                dataBytes = ChannelDataBytes(runningStatus) - 1;
            }
            reader.position += std::size_t(dataBytes);
        }
    }
}

}  // namespace

std::vector<unsigned char> TempoScaledMidi(std::vector<unsigned char> midi, double factor) {
    if (midi.size() < 14 || std::memcmp(midi.data(), "MThd", 4) != 0) {
        throw std::runtime_error("not a standard MIDI file");
    }
    std::size_t position = 8 + BigEndian(midi, 4, 4);
    while (position + 8 <= midi.size()) {
        const std::size_t length = BigEndian(midi, position + 4, 4);
        const std::size_t start = position + 8;
        if (std::memcmp(midi.data() + position, "MTrk", 4) == 0) {
            ScaleTrack(Reader{midi, start, std::min(start + length, midi.size())}, factor);
        }
        position = start + length;
    }
    return midi;
}

}  // namespace bench
