// Reads every track's events, the tempo map, and the busiest stretch of the tune.
#include "TuneScan.h"

#include <algorithm>

#include "MidiFileCheck.h"

namespace media {

namespace {

constexpr std::uint32_t kDefaultMicrosecondsPerBeat = 500000;

struct Tempo {
    std::uint64_t tick;
    std::uint32_t microsecondsPerBeat;
};

// One track's bytes, read forward; every read past the end fails.
class TrackReader {
public:
    TrackReader(const unsigned char* begin, const unsigned char* end) : at_(begin), end_(end) {}

    bool AtEnd() const { return at_ >= end_; }
    bool Byte(unsigned char& value) {
        if (at_ >= end_) {
            return false;
        }
        value = *at_++;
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
        if (std::size_t(end_ - at_) < count) {
            return false;
        }
        at_ += count;
        return true;
    }
    const unsigned char* Here() const { return at_; }

private:
    const unsigned char* at_;
    const unsigned char* end_;
};

// Data bytes after each status: note off, note on, key pressure, control, program, channel
// pressure, pitch bend.
int DataBytes(unsigned char status) {
    static constexpr int kCounts[] = {2, 2, 2, 2, 1, 1, 2};
    return kCounts[(status >> 4) - 8];
}

// Collects one track's timed events until its end or the first byte that makes no sense; returns
// the last tick reached.
std::uint64_t ReadTrack(TrackReader track, std::vector<std::uint64_t>& eventTicks,
                        std::vector<std::uint64_t>& noteOnTicks, std::vector<Tempo>& tempos) {
    std::uint64_t tick = 0;
    unsigned char runningStatus = 0;
    std::uint64_t runTick = 0;
    std::size_t eventsAtRunTick = 0;
    while (!track.AtEnd()) {
        // That many events at one tick reach the synthesiser in one block whatever the tempo:
        // no need to read on (a hostile file may hold millions).
        if (eventsAtRunTick > kBusiestBlockEvents) {
            return tick;
        }
        std::uint32_t delta = 0;
        unsigned char status = 0;
        if (!track.Number(delta) || !track.Byte(status)) {
            return tick;
        }
        tick += delta;
        if (status == 0xFF) {
            unsigned char type = 0;
            std::uint32_t length = 0;
            if (!track.Byte(type) || !track.Number(length)) {
                return tick;
            }
            const unsigned char* data = track.Here();
            if (!track.Skip(length)) {
                return tick;
            }
            if (type == 0x2F) {
                return tick;
            }
            if (type == 0x51 && length == 3) {
                const std::uint32_t value =
                    (std::uint32_t{data[0]} << 16) | (std::uint32_t{data[1]} << 8) | data[2];
                tempos.push_back({tick, value});
            }
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            std::uint32_t length = 0;
            if (!track.Number(length) || !track.Skip(length)) {
                return tick;
            }
            eventTicks.push_back(tick);
            eventsAtRunTick = tick == runTick ? eventsAtRunTick + 1 : 1;
            runTick = tick;
            continue;
        }
        unsigned char first = 0;
        if (status & 0x80u) {
            if (status >= 0xF0) {
                return tick;  // no other system message belongs in a file
            }
            runningStatus = status;
            if (!track.Byte(first)) {
                return tick;
            }
        } else if (runningStatus == 0) {
            return tick;
        } else {
            first = status;
        }
        unsigned char second = 0;
        if (DataBytes(runningStatus) == 2 && !track.Byte(second)) {
            return tick;
        }
        eventTicks.push_back(tick);
        eventsAtRunTick = tick == runTick ? eventsAtRunTick + 1 : 1;
        runTick = tick;
        if ((runningStatus & 0xF0u) == 0x90 && second != 0) {
            noteOnTicks.push_back(tick);
        }
    }
    return tick;
}

// The most ticks in any stretch of the given length in seconds, ticks converted through the
// tempo map; ticks sorted.
std::size_t BusiestWindow(const std::vector<std::uint64_t>& ticks, std::vector<Tempo> tempos,
                          unsigned ticksPerBeat, double windowSeconds) {
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
    std::vector<double> seconds;
    seconds.reserve(ticks.size());
    std::size_t next = 0;
    std::uint64_t segmentTick = 0;
    double segmentSeconds = 0.0;
    double secondsPerTick = kDefaultMicrosecondsPerBeat * 1e-6 / ticksPerBeat;
    for (std::uint64_t tick : ticks) {
        while (next < tempos.size() && tempos[next].tick <= tick) {
            segmentSeconds += double(tempos[next].tick - segmentTick) * secondsPerTick;
            segmentTick = tempos[next].tick;
            secondsPerTick = tempos[next].microsecondsPerBeat * 1e-6 / ticksPerBeat;
            ++next;
        }
        seconds.push_back(segmentSeconds + double(tick - segmentTick) * secondsPerTick);
    }
    std::size_t busiest = 0;
    std::size_t first = 0;
    for (std::size_t last = 0; last < seconds.size(); ++last) {
        while (seconds[last] - seconds[first] >= windowSeconds) {
            ++first;
        }
        busiest = std::max(busiest, last - first + 1);
    }
    return busiest;
}

// The tune's length in seconds, from its last tick and the tempo map.
double TuneSeconds(std::uint64_t lastTick, const std::vector<Tempo>& tempos,
                   unsigned ticksPerBeat) {
    std::vector<Tempo> sorted = tempos;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
    double seconds = 0.0;
    std::uint64_t tick = 0;
    double secondsPerTick = kDefaultMicrosecondsPerBeat * 1e-6 / ticksPerBeat;
    for (const Tempo& tempo : sorted) {
        if (tempo.tick >= lastTick) {
            break;
        }
        seconds += double(tempo.tick - tick) * secondsPerTick;
        tick = tempo.tick;
        secondsPerTick = tempo.microsecondsPerBeat * 1e-6 / ticksPerBeat;
    }
    return seconds + double(lastTick - tick) * secondsPerTick;
}

}  // namespace

std::optional<TuneShape> ScanTune(const std::vector<unsigned char>& midi) {
    const std::size_t length = StandardMidiFileLength(midi);
    if (length == 0) {
        return std::nullopt;
    }
    const unsigned division = (unsigned{midi[12]} << 8) | midi[13];
    // SMPTE frames (top bit set) or no ticks at all.
    if (division == 0 || (division & 0x8000u) != 0) {
        return std::nullopt;
    }
    std::vector<std::uint64_t> eventTicks;
    std::vector<std::uint64_t> noteOnTicks;
    std::vector<Tempo> tempos;
    std::uint64_t lastTick = 0;
    const std::size_t headerLength = (std::size_t{midi[4]} << 24) | (std::size_t{midi[5]} << 16) |
                                     (std::size_t{midi[6]} << 8) | midi[7];
    std::size_t offset = 8 + headerLength;
    while (offset + 8 <= length) {
        const std::size_t trackLength = (std::size_t{midi[offset + 4]} << 24) |
                                        (std::size_t{midi[offset + 5]} << 16) |
                                        (std::size_t{midi[offset + 6]} << 8) | midi[offset + 7];
        const unsigned char* begin = midi.data() + offset + 8;
        lastTick = std::max(lastTick, ReadTrack(TrackReader(begin, begin + trackLength), eventTicks,
                                                noteOnTicks, tempos));
        offset += 8 + trackLength;
    }
    TuneShape shape;
    shape.noteOns = noteOnTicks.size();
    std::sort(eventTicks.begin(), eventTicks.end());
    shape.busiestBlockEvents = BusiestWindow(eventTicks, tempos, division, kBusiestWindowSeconds);
    // A tune shorter than the window plays more than once in it: once per 64-frame step of the
    // synthesiser at most, eight in a block.
    const double seconds = TuneSeconds(lastTick, tempos, division);
    if (seconds < kBusiestWindowSeconds) {
        shape.busiestBlockEvents = eventTicks.size() * 8;
    }
    return shape;
}

}  // namespace media
