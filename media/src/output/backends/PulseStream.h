// A playback stream of our own on the desktop's sound server (PulseAudio, or PipeWire through its
// PulseAudio interface), with a long queue that a cue rewrites, kept on whichever output is the
// default.
#pragma once

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "output/Backend.h"
#include "output/BlockSource.h"
#include "output/backends/StreamCycle.h"
#include "output/backends/WrittenAudio.h"

namespace media {

// Why a stream of its own rather than SDL's: SDL 2.26 asks the server for one device period
// (8 ms of queue) and refills only when a whole period is free, so a thread without real-time
// priority lets the queue run dry several times a minute. Here the queue is long enough to ride
// over the machine's stalls, and is topped up in small steps as soon as the server asks; a cue
// is still heard at once, because when one waits (a turn, an effect, a Stop or a Run) the
// stretch the server has not played yet is rendered again with it and written over, from a few
// milliseconds after the server's read position (the server rewinds its own buffer for it, as it
// does for a change of volume). And the stream is
// moved to a new default output the moment the desktop names one, which PipeWire does not do for
// a stream that is already playing.
//
// Threads: Open, Start, Close and StillPlaying come from one thread (the output's own). The
// blocks are rendered on libpulse's mainloop thread, which is then the audio thread; it takes no
// lock of ours. QueuedLatency may be read from any thread.
class PulseStream : public Backend {
public:
    // What the server holds queued for the stream: long enough that a refill late by the
    // machine's worst stall is not heard. The sink's own buffer is kept to one refill
    // (EARLY_REQUESTS), so that all of the queue is within reach of a rewrite. How long a refill
    // is, and so the graph's cycle through PipeWire, StreamCycle says.
    static constexpr std::chrono::microseconds kQueue{100000};
    // Each time the stream runs dry the queue grows by this much, up to the longest: a machine
    // too busy to refill in time costs only a longer wait for a change of tempo. It never
    // shrinks back while the stream lives: what ran dry once will again. The longest stays
    // within what the mixer keeps to render again.
    static constexpr std::chrono::microseconds kQueueGrowth{20000};
    static constexpr std::chrono::microseconds kLongestQueue{200000};
    // A server reports the stream dry while it starts (PipeWire in its first cycles): that says
    // nothing of the refill's pace, so the queue does not grow for it. Nor does it grow under
    // PipeWire at all: there the reports come from the graph missing a cycle for every client,
    // which a longer cycle cures (StreamCycle) and a longer queue does not.
    static constexpr std::chrono::milliseconds kStartingTime{1000};

    explicit PulseStream(BlockSource& source);
    ~PulseStream() override;
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    // Connects to the server (never starting one) and asks it for its default sink: kAbsent
    // when no server answers, kRefused when it has no sink. Nothing plays yet.
    Found Open() override;
    // Starts the stream on the default sink; from then on the source renders each block (float32
    // stereo at 48000 Hz). False, with LastError, when the server refuses it.
    bool Start() override;
    // Ends the stream and the connection; waits for a block in progress. Nothing when closed.
    void Close() override;
    // False once the server has gone or has ended the stream (its output went, with no other).
    // Takes the mainloop lock for a moment.
    bool StillPlaying() override;
    // The server speaks PulseAudio's protocol, whichever it is.
    std::string Name() override { return "pulseaudio"; }
    std::string LastError() override { return lastError_; }
    // The stream's queue plus the sink's latency as the server last reported it; negative until
    // known.
    std::chrono::microseconds QueuedLatency() const override {
        return std::chrono::microseconds(queuedUs_.load(std::memory_order_relaxed));
    }

private:
    static void OnContextState(pa_context* context, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnServerInfo(pa_context* context, const pa_server_info* info, void* self);
    static void OnDeadline(pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv,
                           void* self);
    static void OnWritable(pa_stream* stream, std::size_t bytes, void* self);
    static void OnTimingForRewrite(pa_stream* stream, int success, void* self);
    static void OnUnderflow(pa_stream* stream, void* self);
    static void OnMoved(pa_stream* stream, void* self);
    static void OnServerChange(pa_context* context, pa_subscription_event_type_t type,
                               std::uint32_t index, void* self);
    static void OnFollowDue(pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv,
                            void* self);
    static void OnDefaultSink(pa_context* context, const pa_server_info* info, void* self);

    // Mainloop locked: waits until ready() holds, the context or stream fails, or the deadline
    // passes. True when ready() holds.
    template <typename Ready>
    bool WaitFor(Ready ready);
    void FollowDefaultSink();
    // Asks the server for its read position when a request waits that should be heard at once;
    // true while a rewrite waits for that answer (asked now or before), so nothing is rendered
    // ahead of it.
    bool AskForRewriteIfUrgent(pa_stream* stream);
    // Renders and writes as much as the server asks for, unless a rewrite must come first (not
    // looked at before the first block unless mayRewrite).
    void Refill(pa_stream* stream, std::size_t bytes, bool mayRewrite);
    // Writes the stretch the server has not played yet over again, from where the read position
    // it reported last will be when the write arrives (RewriteSplice), faded in from what was
    // written there; the part the ear passed while it rendered is left as it was.
    void Rewrite(pa_stream* stream);
    // Asks the server for the queue and the cycle the stream wants now.
    void AskForBufferAttributes(pa_stream* stream);
    // Follows the read position in the server's timing answers, for the graph's missed cycles.
    void WatchReading(pa_stream* stream);

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_time_event* deadline_ = nullptr;
    pa_time_event* followDue_ = nullptr;
    bool timedOut_ = false;
    // The server's answer to Open's question.
    bool answered_ = false;
    std::string defaultSink_;
    // The server is PipeWire behind its PulseAudio interface.
    bool pipeWire_ = false;
    // A rewrite waits for the server's read position (mainloop thread), asked for while the
    // stream was on the sink of that count of moves: an answer from before a move is asked again.
    bool rewriteAsked_ = false;
    unsigned moves_ = 0;
    unsigned movesWhenAsked_ = 0;
    // Made once, to hold the longest stretch rendered again: the audio thread allocates nothing.
    std::vector<float> rewritten_;
    WrittenAudio written_;
    BlockSource& source_;
    // Whether the audio thread has asked for real-time scheduling yet (mainloop thread).
    bool priorityAsked_ = false;
    // The queue asked of the server now, and when the stream started (mainloop thread).
    std::chrono::microseconds queue_ = kQueue;
    StreamCycle cycle_;
    pa_usec_t startedAt_ = 0;
    // The stamp of the last timing answer looked at (mainloop thread).
    pa_usec_t lastTimingUs_ = 0;
    std::atomic<long> queuedUs_{-1};
    std::string lastError_;
};

}  // namespace media
