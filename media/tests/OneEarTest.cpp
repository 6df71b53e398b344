// Offline renders for one ear: both channels equal, the side told by the melodic parts' pitch at
// each of the nine levels, the drums and the beat untouched, through the tune's own resets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "PulledPlayer.h"
#include "format/StreamFormat.h"
#include "rules/Cues.h"
#include "testing/TestMedia.h"

namespace media::test {
namespace {

constexpr int kRate = stream::kSampleRate;
constexpr int kTicksPerBeat = 480;
constexpr double kPi = 3.14159265358979323846;

struct TimedEvent {
    std::uint32_t delta;
    std::vector<unsigned char> bytes;
};

// One track at 480 ticks a beat (120 beats a minute), ending with the last event.
std::vector<unsigned char> OneTrackTune(const std::vector<TimedEvent>& events) {
    std::vector<unsigned char> track;
    for (const TimedEvent& event : events) {
        std::uint32_t delta = event.delta;
        std::vector<unsigned char> number{static_cast<unsigned char>(delta & 0x7F)};
        while ((delta >>= 7) != 0) {
            number.insert(number.begin(), static_cast<unsigned char>(0x80 | (delta & 0x7F)));
        }
        track.insert(track.end(), number.begin(), number.end());
        track.insert(track.end(), event.bytes.begin(), event.bytes.end());
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<unsigned char> bytes = {'M', 'T', 'h', 'd',  0,    0,   0,   6,   0,
                                        0,   0,   1,   0x01, 0xE0, 'M', 'T', 'r', 'k'};
    const auto size = std::uint32_t(track.size());
    for (int shift : {24, 16, 8, 0}) {
        bytes.push_back(static_cast<unsigned char>(size >> shift));
    }
    bytes.insert(bytes.end(), track.begin(), track.end());
    return bytes;
}

// What a tune may do to its channels while it plays: a General MIDI reset, Reset All
// Controllers on every channel used, and its own pitch-bend range (12 semitones), spread over
// the first pass.
std::vector<TimedEvent> Resets(int beat, unsigned char channel) {
    const auto cc = static_cast<unsigned char>(0xB0 | channel);
    switch (beat) {
        case 1:
            return {{0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}}};
        case 2:
            return {{0, {cc, 121, 0}}};
        case 3:
            return {{0, {cc, 101, 0}}, {0, {cc, 100, 0}},   {0, {cc, 6, 12}},
                    {0, {cc, 38, 0}},  {0, {cc, 101, 127}}, {0, {cc, 100, 127}}};
        default:
            return {};
    }
}

// Two seconds of piano on channel 1: an A minor arpeggio over two octaves, a note every half
// beat, with the resets above; tuned up by its own semitones if asked (its coarse tuning,
// registered parameter 2, given again after each reset).
std::vector<unsigned char> MelodyTune(int ownSemitones = 0) {
    const unsigned char keys[] = {57, 60, 64, 69, 72, 76, 81, 76};
    const auto tuning = static_cast<unsigned char>(64 + ownSemitones);
    std::vector<TimedEvent> events = {{0, {0xC0, 0}}};
    for (int half = 0; half < 8; ++half) {
        if (half % 2 == 0) {
            for (const TimedEvent& reset : Resets(half / 2, 0)) {
                events.push_back(reset);
            }
            if (ownSemitones != 0) {
                events.insert(events.end(), {{0, {0xB0, 101, 0}},
                                             {0, {0xB0, 100, 2}},
                                             {0, {0xB0, 6, tuning}},
                                             {0, {0xB0, 101, 127}},
                                             {0, {0xB0, 100, 127}}});
            }
        }
        events.push_back({0, {0x90, keys[half], 100}});
        events.push_back({kTicksPerBeat / 2, {0x80, keys[half], 0}});
    }
    return OneTrackTune(events);
}

// Two seconds of drums on channel 10: a kick on every beat, a closed hi-hat between, with the
// resets above.
std::vector<unsigned char> DrumTune() {
    std::vector<TimedEvent> events;
    for (int beat = 0; beat < 4; ++beat) {
        for (const TimedEvent& reset : Resets(beat, 9)) {
            events.push_back(reset);
        }
        events.push_back({0, {0x99, 36, 120}});
        events.push_back({kTicksPerBeat / 2, {0x89, 36, 0}});
        events.push_back({0, {0x99, 42, 90}});
        events.push_back({kTicksPerBeat / 2, {0x89, 42, 0}});
    }
    return OneTrackTune(events);
}

void Fft(std::vector<std::complex<double>>& values) {
    const std::size_t n = values.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(values[i], values[j]);
        }
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> turn = std::polar(1.0, -2.0 * kPi / double(length));
        for (std::size_t start = 0; start < n; start += length) {
            std::complex<double> w = 1.0;
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> even = values[start + k];
                const std::complex<double> odd = values[start + k + length / 2] * w;
                values[start + k] = even + odd;
                values[start + k + length / 2] = even - odd;
                w *= turn;
            }
        }
    }
}

// The left channel's spectrum on a scale of 5-cent steps from 150 Hz up six octaves, summed
// over Hann-windowed frames.
constexpr int kCentsPerBin = 5;
constexpr double kLowestHertz = 150.0;
constexpr int kLogBins = 6 * 1200 / kCentsPerBin;

std::vector<double> LogSpectrum(const std::vector<float>& stereo) {
    constexpr std::size_t kWindow = 16384;
    std::vector<double> linear(kWindow / 2, 0.0);
    for (std::size_t start = 0; start + kWindow <= stereo.size() / 2; start += kWindow / 2) {
        std::vector<std::complex<double>> frame(kWindow);
        for (std::size_t i = 0; i < kWindow; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(2.0 * kPi * double(i) / double(kWindow));
            frame[i] = hann * stereo[2 * (start + i)];
        }
        Fft(frame);
        for (std::size_t bin = 0; bin < linear.size(); ++bin) {
            linear[bin] += std::abs(frame[bin]);
        }
    }
    std::vector<double> logarithmic(kLogBins);
    for (int bin = 0; bin < kLogBins; ++bin) {
        const double hertz = kLowestHertz * std::pow(2.0, bin * kCentsPerBin / 1200.0);
        const double at = hertz * double(kWindow) / kRate;
        const auto below = std::size_t(at);
        const double along = at - double(below);
        logarithmic[std::size_t(bin)] =
            std::sqrt((1.0 - along) * linear[below] + along * linear[below + 1]);
    }
    return logarithmic;
}

// How far the second spectrum lies above the first, in cents: the peak of their normalised
// cross-correlation within an octave either way, refined between its neighbours.
double ShiftCents(const std::vector<double>& reference, const std::vector<double>& shifted) {
    constexpr int kMostShift = 1200 / kCentsPerBin;
    auto correlation = [&](int shift) {
        double sum = 0.0;
        double referenceEnergy = 0.0;
        double shiftedEnergy = 0.0;
        for (int bin = std::max(0, -shift); bin < kLogBins && bin + shift < kLogBins; ++bin) {
            const double a = reference[std::size_t(bin)];
            const double b = shifted[std::size_t(bin + shift)];
            sum += a * b;
            referenceEnergy += a * a;
            shiftedEnergy += b * b;
        }
        return sum / std::sqrt(referenceEnergy * shiftedEnergy);
    };
    int best = 0;
    for (int shift = -kMostShift; shift <= kMostShift; ++shift) {
        if (correlation(shift) > correlation(best)) {
            best = shift;
        }
    }
    const double left = correlation(best - 1);
    const double middle = correlation(best);
    const double right = correlation(best + 1);
    const double offset = 0.5 * (left - right) / (left - 2.0 * middle + right);
    return (best + offset) * kCentsPerBin;
}

bool ChannelsEqual(const std::vector<float>& stereo) {
    for (std::size_t sample = 0; sample + 1 < stereo.size(); sample += 2) {
        if (stereo[sample] != stereo[sample + 1]) {
            return false;
        }
    }
    return true;
}

class OneEarTest : public ::testing::Test {
protected:
    // The tune from its start at a pan level and rate, as the game sets them, one ear or both.
    std::vector<float> Render(int level, double seconds, double rate = 1.0, bool oneEar = true) {
        player = std::make_unique<PulledPlayer>();
        player->sound.SetOneEar(oneEar);
        player->movie.Run();
        player->movie.SetBalance(rules::BalanceLadder(level));
        player->movie.SetRate(rate);
        return player->pulled.output->Pull(int(seconds * kRate));
    }
    // What Stop leaves: nothing, from the next block on.
    void ExpectSilenceAfterStop() {
        player->movie.Stop();
        EXPECT_TRUE(IsDigitalSilence(player->pulled.output->Pull(4096)));
    }

    TemporaryWorkingDirectory directory;
    std::unique_ptr<PulledPlayer> player;
};

// Each level's melody, over three passes of a tune that resets its channels as it plays, is
// transposed by its rung of the pitch ladder against the centre's, within 25 cents; both
// channels are equal, and Stop leaves no voice.
TEST_F(OneEarTest, EachLevelIsHeardAtItsPitchInBothEars) {
    WriteBytes(directory.Path() / "back.mid", MelodyTune());
    const std::vector<double> centre = LogSpectrum(Render(5, 6.0));
    for (int level = 1; level <= 9; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::vector<float> heard = Render(level, 6.0);
        EXPECT_TRUE(ChannelsEqual(heard));
        const double shift = ShiftCents(centre, LogSpectrum(heard));
        EXPECT_NEAR(shift, rules::PitchLadder(level), 25.0);
        std::printf("level %d: designed %+d cents, measured %+.1f\n", level,
                    rules::PitchLadder(level), shift);
        ExpectSilenceAfterStop();
    }
}

// A tune's own coarse tuning is its own: both ears hear it as ever, and one ear's transposition
// goes on top of it.
TEST_F(OneEarTest, TheTunesOwnTuningStays) {
    WriteBytes(directory.Path() / "back.mid", MelodyTune());
    const std::vector<double> plain = LogSpectrum(Render(5, 4.0, 1.0, false));
    WriteBytes(directory.Path() / "back.mid", MelodyTune(2));
    const std::pair<int, bool> cases[] = {{5, false}, {5, true}, {9, true}, {1, true}};
    for (const auto& [level, oneEar] : cases) {
        SCOPED_TRACE("level " + std::to_string(level) + (oneEar ? ", one ear" : ", both ears"));
        const double expected = 200.0 + (oneEar ? rules::PitchLadder(level) : 0);
        EXPECT_NEAR(ShiftCents(plain, LogSpectrum(Render(level, 4.0, 1.0, oneEar))), expected,
                    25.0);
    }
}

// The drum channel sounds sample for sample as at the centre at every level, and its beat keeps
// the rate's period: a kick every half second at rate 1, every twelfth of one at rate 6.
TEST_F(OneEarTest, TheDrumsAndTheBeatAreTheSameAtEveryLevel) {
    WriteBytes(directory.Path() / "back.mid", DrumTune());
    for (double rate : {1.0, 6.0}) {
        SCOPED_TRACE("rate " + std::to_string(rate));
        const std::vector<float> centre = Render(5, 4.5 / rate, rate);
        const std::vector<std::size_t> beats =
            Onsets(centre, 0.05f, std::size_t(0.375 * kRate / rate));
        ASSERT_GE(beats.size(), 8u);
        const double period = double(beats.back() - beats.front()) / double(beats.size() - 1);
        EXPECT_NEAR(period / kRate, 0.5 / rate, 0.001);
        for (int level = 1; level <= 9; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            const std::vector<float> heard = Render(level, 4.5 / rate, rate);
            EXPECT_TRUE(heard == centre);
            EXPECT_TRUE(ChannelsEqual(heard));
            ExpectSilenceAfterStop();
        }
    }
}

// With both ears the balance places the tune again and nothing is transposed; an effect is
// equal in both ears in one-ear mode, whatever the balance.
TEST_F(OneEarTest, BothEarsKeepTheBalanceAndOneEarCentresTheEffects) {
    WriteBytes(directory.Path() / "back.mid", MelodyTune());
    const std::vector<double> centre = LogSpectrum(Render(5, 4.0, 1.0, false));
    const std::vector<float> left = Render(1, 4.0, 1.0, false);
    EXPECT_EQ(ChannelRms(left, 1), 0.0) << "fully left silences the right channel";
    EXPECT_NEAR(ShiftCents(centre, LogSpectrum(left)), 0.0, 5.0);

    WriteSineWave(directory.Path() / "beep.wav", 1000.0, 0.2, kRate);
    Render(9, 0.1);
    AudioEngine& engine = *player->pulled.engine;
    engine.PlayEffect(*engine.LoadEffect(directory.Path() / "beep.wav"), false);
    const std::vector<float> mixed = player->pulled.output->Pull(kRate / 5);
    EXPECT_TRUE(ChannelsEqual(mixed));
    EXPECT_GT(ChannelRms(mixed, 0), 0.1);
}

// A change of level is heard from the next block the synthesiser renders, as a change of tempo
// is: the block right after the request is already at the new pitch, and the notes sounding
// glide there without a step in their waveform.
TEST_F(OneEarTest, ALevelChangeIsHeardFromTheNextBlock) {
    // One long organ note, so that only the transposition changes its pitch.
    WriteBytes(directory.Path() / "back.mid",
               OneTrackTune({{0, {0xC0, 19}}, {0, {0x90, 69, 100}}, {4 * 480, {0x80, 69, 0}}}));
    const std::vector<float> before = Render(5, 0.5);
    player->movie.SetBalance(rules::BalanceLadder(9));
    const std::vector<float> after = player->pulled.output->Pull(stream::kDeviceBlockFrames);
    // The note's period in the first 256 frames after the change and the last 256 before it:
    // the shortest lag whose autocorrelation comes within 10% of the highest, refined between
    // its neighbours.
    auto period = [](const std::vector<float>& stereo, std::size_t from) {
        constexpr std::size_t kWindow = 256;
        constexpr std::size_t kLongest = 250;
        std::vector<double> similarity(kLongest + 2, 0.0);
        for (std::size_t lag = 0; lag < similarity.size(); ++lag) {
            for (std::size_t frame = from; frame < from + kWindow; ++frame) {
                similarity[lag] += double(stereo[2 * frame]) * stereo[2 * (frame + lag)];
            }
        }
        const double highest = *std::max_element(similarity.begin() + 20, similarity.end() - 1);
        std::size_t lag = 20;
        while (!(similarity[lag] >= 0.9 * highest && similarity[lag] >= similarity[lag - 1] &&
                 similarity[lag] >= similarity[lag + 1])) {
            ++lag;
        }
        const double a = similarity[lag - 1];
        const double b = similarity[lag];
        const double c = similarity[lag + 1];
        return double(lag) + 0.5 * (a - c) / (a - 2.0 * b + c);
    };
    // The last window before the change whose every lag still lies inside the render.
    const double was = period(before, before.size() / 2 - 256 - 252);
    const double now = period(after, 0);
    // 600 cents up: the period 1.414 times shorter, within 25 cents.
    const double cents = 1200.0 * std::log2(was / now);
    EXPECT_NEAR(cents, 600.0, 25.0);
    std::printf(
        "the first 256 frames after the change: period %.2f frames against %.2f before, "
        "%+.1f cents\n",
        now, was, cents);
    // No click: the first sample after the change is as near the last before as neighbouring
    // samples of the note ever are.
    double steepest = 0.0;
    for (std::size_t sample = 2; sample < before.size(); sample += 2) {
        steepest = std::max(steepest, double(std::fabs(before[sample] - before[sample - 2])));
    }
    const double step = std::fabs(after[0] - before[before.size() - 2]);
    EXPECT_LE(step, 1.5 * steepest);
    std::printf("step across the change %.4f, steepest step of the note before %.4f\n", step,
                steepest);
}

}  // namespace
}  // namespace media::test
