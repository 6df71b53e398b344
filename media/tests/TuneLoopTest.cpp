// The project's own tune as the player hears it: every note on every pass of the loop and after
// every restart, on the beat across the loop's seam.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "files/FileBytes.h"
#include "format/StreamFormat.h"
#include "synth/MidiTune.h"
#include "synth/TuneScan.h"
#include "synth/TuneSynth.h"
#include "testing/TestMedia.h"

namespace media::test {
namespace {

// The synthesiser's step: the finest time a note can start at.
constexpr int kStep = 64;
constexpr int kRate = stream::kSampleRate;
constexpr double kMillisecond = kRate / 1000.0;

struct NoteStart {
    long frame;
    int channel;
    int key;
};

// Stamps every note the player starts with the frame of the step it starts in.
class NoteRecorder : public TuneNoteObserver {
public:
    void NoteStarted(int channel, int key) override { notes.push_back({frame, channel, key}); }
    long frame = 0;
    std::vector<NoteStart> notes;
};

class TuneLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::optional<MidiTune> tune = ReadMidiTune(ReadWholeFile(ZUMO_PROJECT_TUNE));
        ASSERT_TRUE(tune.has_value());
        tune_ = std::move(*tune);
        synth_ = std::make_unique<TuneSynth>(TestSoundFonts().front(), kRate);
        ASSERT_EQ(synth_->LoadTune(tune_).English(), "");
        synth_->SetNoteObserver(&recorder_);
    }

    // Renders step by step, as a device asks for blocks, so each note's frame is exact.
    void Render(long frames) {
        std::vector<float> block(2 * kStep);
        for (long done = 0; done < frames; done += kStep) {
            synth_->Render(block.data(), kStep);
            recorder_.frame += kStep;
        }
    }

    // The notes started in the pass that should begin at `start`, their frames counted from
    // there. Half a beat either way, so that a pass that starts a little early or late is still
    // counted whole.
    std::vector<NoteStart> Pass(long start, long length, long margin) const {
        std::vector<NoteStart> pass;
        for (const NoteStart& note : recorder_.notes) {
            if (note.frame >= start - margin && note.frame < start + length - margin) {
                pass.push_back({note.frame - start, note.channel, note.key});
            }
        }
        return pass;
    }

    // The same notes in the same order, each within `slack` frames of the reference; returns
    // the mean offset in frames.
    static double CompareWith(const std::vector<NoteStart>& reference,
                              const std::vector<NoteStart>& pass, double slack) {
        EXPECT_EQ(pass.size(), reference.size());
        double sum = 0.0;
        for (std::size_t index = 0; index < std::min(pass.size(), reference.size()); ++index) {
            EXPECT_EQ(pass[index].key, reference[index].key) << "note " << index;
            const double offset = double(pass[index].frame - reference[index].frame);
            EXPECT_LE(std::fabs(offset), slack) << "note " << index;
            sum += offset;
        }
        return pass.empty() ? 0.0 : sum / double(pass.size());
    }

    MidiTune tune_;
    std::unique_ptr<TuneSynth> synth_;
    NoteRecorder recorder_;
};

// The tune's length in frames at a rate: 32 beats of 0.6 s.
long PassFrames(double rate) {
    return std::lround(19.2 / rate * kRate);
}

// Every pass of the loop starts every note of the tune, those of its first tick included, each on
// its time: the seam neither loses a beat nor moves the next pass off the beat, at the slowest,
// the usual and the fastest rate.
TEST_F(TuneLoopTest, EveryPassPlaysEveryNoteOnTime) {
    const std::size_t noteOns = ScanTune(tune_)->noteOns;
    for (double rate : {0.7, 1.0, 6.0}) {
        SCOPED_TRACE(rate);
        recorder_.notes.clear();
        recorder_.frame = 0;
        synth_->SetTempo(rate);
        synth_->Start();
        const long period = PassFrames(rate);
        constexpr int kPasses = 8;
        Render(period * kPasses + period / 2);
        const long halfBeat = std::lround(0.3 / rate * kRate);
        const std::vector<NoteStart> first = Pass(0, period, halfBeat);
        ASSERT_EQ(first.size(), noteOns);
        EXPECT_LE(first.front().frame, kStep);
        for (int pass = 1; pass < kPasses; ++pass) {
            SCOPED_TRACE(pass);
            // Each note may land a step and a millisecond away from where it did in the first
            // pass (the player starts notes on a grid of 64 frames and counts whole
            // milliseconds); the pass as a whole stays within a step of its time, pass after
            // pass: nothing adds up across the seams.
            const double mean =
                CompareWith(first, Pass(pass * period, period, halfBeat), kStep + kMillisecond);
            EXPECT_LE(std::fabs(mean), kStep);
        }
    }
}

// Every Run after a Stop (a new game, the guide's play button) starts the whole tune again,
// its first beat included, wherever the tune was stopped.
TEST_F(TuneLoopTest, EveryRestartPlaysTheWholeTune) {
    synth_->Start();
    Render(PassFrames(1.0));
    const long halfBeat = kRate * 3 / 10;
    const std::vector<NoteStart> first = Pass(0, PassFrames(1.0), halfBeat);
    for (long stopAfter : {long(kStep), long(kRate / 10), PassFrames(1.0) / 3, PassFrames(1.0)}) {
        SCOPED_TRACE(stopAfter);
        synth_->Start();
        Render(stopAfter);
        synth_->Stop();
        Render(kRate / 10);
        const long start = recorder_.frame;
        synth_->Start();
        // Up to just before the next pass, whose first notes may come half a step early.
        Render(PassFrames(1.0) - 2 * kStep);
        CompareWith(first, Pass(start, PassFrames(1.0), 0), kStep + kMillisecond);
    }
}

}  // namespace
}  // namespace media::test
