// The stretch the mixer rendered last, kept so that it can be mixed again: the tune before its
// gains, frame by frame, and the mixer's state at the start of each block.
#pragma once

#include <cstdint>
#include <vector>

#include "output/BlockSource.h"

namespace media {

// Sized once, so the audio thread allocates nothing: as far back as a source promises to render
// again, longer than the longest queue a sound server is asked to hold, with a block for every 32
// frames of it.
template <typename State>
class RenderedStretch {
public:
    static constexpr int kFrames = BlockSource::kFramesKeptToRenderAgain;
    static constexpr int kBlocks = kFrames / 32;

    RenderedStretch() : tune_(kFrames), blocks_(kBlocks) {}

    // The frame the next block starts at: the count of frames rendered so far.
    std::int64_t End() const { return end_; }

    // Begins a block at End(), rendered from `state`; its tune follows with AddTune.
    void BeginBlock(const State& state) {
        blocks_[std::size_t(count_ % kBlocks)] = Block{end_, state};
        ++count_;
    }
    void AddTune(const float* mid, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            tune_[std::size_t((end_ + frame) % kFrames)] = mid[frame];
        }
        end_ += frames;
    }
    float TuneAt(std::int64_t frame) const { return tune_[std::size_t(frame % kFrames)]; }

    // The earliest block still kept whole that begins at `frame` or later, with the state it
    // was rendered from; false when there is none.
    bool BlockFrom(std::int64_t frame, std::int64_t& start, State& state) const {
        bool found = false;
        for (std::int64_t index = count_ - 1; index >= 0 && index >= count_ - kBlocks; --index) {
            const Block& block = blocks_[std::size_t(index % kBlocks)];
            if (block.start < frame || block.start < end_ - kFrames) {
                break;
            }
            start = block.start;
            state = block.state;
            found = true;
        }
        return found;
    }

    // Forgets the blocks from `start` on, which are rendered anew from there.
    void RewindTo(std::int64_t start) {
        while (count_ > 0 && blocks_[std::size_t((count_ - 1) % kBlocks)].start >= start) {
            --count_;
        }
        end_ = start;
    }

private:
    struct Block {
        std::int64_t start = 0;
        State state{};
    };

    std::vector<float> tune_;
    std::vector<Block> blocks_;
    std::int64_t count_ = 0;
    std::int64_t end_ = 0;
};

}  // namespace media
