// The effect slot: decoded effects, the one playing, and the waiters of each play.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace media {

// Effects are stored once, converted to the device format, in a table of fixed capacity: a slot
// is filled before the count that publishes it grows, and never changes after, so the audio
// thread reads it without a lock and never allocates or frees. Each play gets a generation; the
// audio thread starts the newest one, fades the previous one out and marks the generations it has
// finished (or cut off) as done, in an atomic the waiters poll: the audio thread takes no lock.
class EffectTrack {
public:
    // Far more than the programs load; a play request carries the index in 16 bits.
    static constexpr std::size_t kCapacity = 256;

    // `beforePublish`, when given, is called by RequestPlay between drawing a generation and
    // publishing it: tests hold one caller there to let another request overtake it.
    explicit EffectTrack(int fadeFrames, std::function<void()> beforePublish = {});

    // One thread at a time (the caller serialises): stores interleaved stereo samples; returns
    // their index, or nothing when the table is full.
    std::optional<std::size_t> Add(std::vector<float> stereo);

    // Window threads (two may call at once): asks for the effect to start with the next block;
    // returns its generation, newer than every one returned before. An index that was never
    // returned by Add plays nothing.
    std::uint64_t RequestPlay(std::size_t index);
    // Window thread: waits until that generation has finished or been cut off, or the timeout.
    bool WaitUntilDone(std::uint64_t generation, std::chrono::milliseconds timeout);

    // Audio thread: starts the newest request, then adds the effects, centred, to interleaved
    // stereo frames.
    void MixInto(float* stereo, int frames) {
        StartRequested(Request());
        MixPlaying(stereo, frames);
    }
    // Audio thread, in steps, for a mixer that takes requests only at the start of the blocks it
    // chooses, as it saw them: the newest request now, and its start, if it has not started.
    std::uint64_t Request() const { return request_.load(std::memory_order_acquire); }
    void StartRequested(std::uint64_t request);
    // Audio thread: adds what plays, without looking for a request.
    void MixPlaying(float* stereo, int frames);

    struct Voice {
        const std::vector<float>* samples = nullptr;
        std::size_t position = 0;  // in samples, not frames
    };
    // An effect cut off, fading out under the next. A few at once, so that effects cut off in
    // quick succession each fade rather than the older one stopping dead, which would click.
    struct Fade {
        Voice voice;
        int framesLeft = 0;
    };
    static constexpr std::size_t kFades = 3;
    // Audio thread: what plays and how far, kept so that a stretch can be mixed again from the
    // start of one of its blocks (the mixer's rewrite of what the server still holds).
    struct Playback {
        std::uint64_t startedRequest = 0;
        std::uint64_t playingGeneration = 0;
        Voice playing;
        std::array<Fade, kFades> fades{};
    };
    Playback SavePlayback() const {
        return {startedRequest_, playingGeneration_, playing_, fades_};
    }
    void RestorePlayback(const Playback& playback);
    // Audio thread, after RestorePlayback at a rewrite's first block: `replaced` is the playback
    // at the end of the stretch the rewrite replaces. An effect that started within that stretch
    // and was not heard yet starts again from there, when a newer request waits, so that the
    // newer one fades it out at the rewrite's start instead of it vanishing unheard.
    void ResumeQueued(const Playback& replaced, std::uint64_t request);
    // Audio thread: a play request has come that has not started yet.
    bool RequestWaiting(std::uint64_t request) const { return request != startedRequest_; }
    bool Playing() const { return playing_.samples != nullptr; }

private:
    void MarkDone(std::uint64_t generation);
    // The playing effect, if any, fades out from now on.
    void FadeOutPlaying();
    // The effect of a request word; null for an index never added.
    const std::vector<float>* EffectOf(std::uint64_t request) const;
    // Mixes a voice at a gain sliding from startGain by gainStep each frame; returns true at its
    // end.
    static bool MixVoice(Voice& voice, float* stereo, int frames, float startGain, float gainStep);

    int fadeFrames_;
    std::function<void()> beforePublish_;
    std::array<std::unique_ptr<const std::vector<float>>, kCapacity> effects_;
    std::atomic<std::size_t> effectCount_{0};

    // Generation in the high bits, effect index in the low 16; always the newest request.
    std::atomic<std::uint64_t> request_{0};

    // Audio thread only.
    std::uint64_t startedRequest_ = 0;
    std::uint64_t playingGeneration_ = 0;
    Voice playing_;
    std::array<Fade, kFades> fades_{};

    // Written by the audio thread only, read by the waiters.
    std::atomic<std::uint64_t> doneGeneration_{0};
};

}  // namespace media
