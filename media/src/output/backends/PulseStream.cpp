// Plays the mixer's blocks through libpulse with a long queue topped up in small steps and
// rewritten for a cue, and moves the stream to each new default output.
#include "output/backends/PulseStream.h"

#include <errno.h>
#include <pulse/error.h>
#include <pulse/rtclock.h>
#include <pulse/subscribe.h>
#include <sched.h>
#include <sys/time.h>

#include <algorithm>
#include <cstring>

#include "format/StreamFormat.h"
#include "libraries/PulseLibrary.h"
#include "output/backends/RewriteSplice.h"

namespace media {

namespace {

// A local server answers in milliseconds; a hung one must not hold the output's thread long.
constexpr pa_usec_t kPatienceUs = 500000;
// After the desktop names a new default output, the server gets this long to move the stream
// itself (PulseAudio does, and so does PipeWire for a stream that has not been moved by hand);
// only a stream still left behind is moved here. Well inside the two seconds a move may take.
constexpr pa_usec_t kFollowDelayUs = 300000;
constexpr std::size_t kFrameBytes = sizeof(float) * stream::kChannels;

// The longest stretch written over: all of the longest queue.
constexpr int kMostRewrittenFrames =
    int(PulseStream::kLongestQueue.count() * stream::kSampleRate / 1000000);
static_assert(kMostRewrittenFrames < BlockSource::kFramesKeptToRenderAgain,
              "the source keeps all of the longest queue to render again");
static_assert(kMostRewrittenFrames < WrittenAudio::kFrames,
              "the stream keeps all of the longest queue to fade a rewrite in from");

const pa_sample_spec kSpec = {PA_SAMPLE_FLOAT32NE, std::uint32_t(stream::kSampleRate),
                              std::uint8_t(stream::kChannels)};

pa_buffer_attr Attributes(std::chrono::microseconds queue, int refillFrames) {
    pa_buffer_attr attributes{};
    attributes.maxlength = std::uint32_t(-1);
    // With EARLY_REQUESTS the target length is the stream's own queue, all of it rewritable.
    attributes.tlength = std::uint32_t(pulse::pa_usec_to_bytes(pa_usec_t(queue.count()), &kSpec));
    attributes.prebuf = std::uint32_t(-1);
    // Also the sink's own cycle, and PipeWire's node latency (StreamCycle).
    attributes.minreq = std::uint32_t(std::size_t(refillFrames) * kFrameBytes);
    attributes.fragsize = std::uint32_t(-1);
    return attributes;
}

// The wall clock, which the server's timing answers are stamped with.
pa_usec_t RealTimeUs() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return pa_usec_t(now.tv_sec) * 1000000 + pa_usec_t(now.tv_usec);
}

PulseStream& Self(void* self) {
    return *static_cast<PulseStream*>(self);
}

// A block rendered late is a gap heard, and on a busy machine an ordinary thread can wait tens of
// milliseconds for a CPU. Where the system grants it (a real-time limit for the user, as
// Debian's audio group has, or the privilege), the thread that renders runs before ordinary
// ones, at the priority sound servers give their clients; elsewhere it stays as it is. Children
// of the program do not inherit it.
void AskRealTimePriority() {
    sched_param priority{};
    priority.sched_priority = 5;
    sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &priority);
}

// The answers come through callbacks; the operation itself is not kept. Null when the request
// could not be sent (the context failed), which the waits then see.
void Release(pa_operation* operation) {
    if (operation != nullptr) {
        pulse::pa_operation_unref(operation);
    }
}

}  // namespace

PulseStream::PulseStream(BlockSource& source)
    : rewritten_(std::size_t(kMostRewrittenFrames) * stream::kChannels), source_(source) {}

PulseStream::~PulseStream() {
    Close();
}

template <typename Ready>
bool PulseStream::WaitFor(Ready ready) {
    timedOut_ = false;
    deadline_ = pulse::pa_context_rttime_new(context_, pulse::pa_rtclock_now() + kPatienceUs,
                                             &PulseStream::OnDeadline, this);
    bool result = false;
    while (true) {
        if (ready()) {
            result = true;
            break;
        }
        const bool contextGood = PA_CONTEXT_IS_GOOD(pulse::pa_context_get_state(context_));
        const bool streamGood =
            stream_ == nullptr || PA_STREAM_IS_GOOD(pulse::pa_stream_get_state(stream_));
        if (!contextGood || !streamGood || timedOut_) {
            break;
        }
        pulse::pa_threaded_mainloop_wait(loop_);
    }
    if (deadline_ != nullptr) {
        pulse::pa_threaded_mainloop_get_api(loop_)->time_free(deadline_);
        deadline_ = nullptr;
    }
    return result;
}

Backend::Found PulseStream::Open() {
    pulse::Load();
    Close();
    loop_ = pulse::pa_threaded_mainloop_new();
    if (loop_ == nullptr || pulse::pa_threaded_mainloop_start(loop_) < 0) {
        lastError_ = "no mainloop for the sound server";
        Close();
        return Found::kAbsent;
    }
    pulse::pa_threaded_mainloop_lock(loop_);
    context_ = pulse::pa_context_new(pulse::pa_threaded_mainloop_get_api(loop_),
                                     program_invocation_short_name);
    Found result = Found::kAbsent;
    if (context_ != nullptr) {
        pulse::pa_context_set_state_callback(context_, &PulseStream::OnContextState, this);
        // No autospawn: a server that is not running is not ours to start.
        const bool ready =
            pulse::pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0 &&
            WaitFor([this] { return pulse::pa_context_get_state(context_) == PA_CONTEXT_READY; });
        if (ready) {
            answered_ = false;
            Release(pulse::pa_context_get_server_info(context_, &PulseStream::OnServerInfo, this));
            if (WaitFor([this] { return answered_; })) {
                result = defaultSink_.empty() ? Found::kRefused : Found::kReady;
            }
        }
        lastError_ = result == Found::kRefused
                         ? "The sound server has no output to play to."
                         : pulse::pa_strerror(pulse::pa_context_errno(context_));
    }
    pulse::pa_threaded_mainloop_unlock(loop_);
    if (result != Found::kReady) {
        Close();
    }
    return result;
}

bool PulseStream::Start() {
    pulse::pa_threaded_mainloop_lock(loop_);
    stream_ = pulse::pa_stream_new(context_, "tune", &kSpec, nullptr);
    bool playing = false;
    if (stream_ != nullptr) {
        pulse::pa_stream_set_state_callback(stream_, &PulseStream::OnStreamState, this);
        pulse::pa_stream_set_write_callback(stream_, &PulseStream::OnWritable, this);
        pulse::pa_stream_set_underflow_callback(stream_, &PulseStream::OnUnderflow, this);
        pulse::pa_stream_set_moved_callback(stream_, &PulseStream::OnMoved, this);
        queue_ = kQueue;
        rewriteAsked_ = false;
        written_.Restart(0);
        // Each connection has a mainloop thread of its own.
        priorityAsked_ = false;
        startedAt_ = pulse::pa_rtclock_now();
        cycle_ = StreamCycle(pipeWire_);
        // On the clock the server's timing answers are stamped with.
        cycle_.Started(std::int64_t(RealTimeUs()));
        const pa_buffer_attr attributes = Attributes(queue_, cycle_.Frames());
        const auto flags = pa_stream_flags_t(
            PA_STREAM_EARLY_REQUESTS | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_INTERPOLATE_TIMING);
        // No sink named: the server plays to its default, as it does for any desktop program.
        playing =
            pulse::pa_stream_connect_playback(stream_, nullptr, &attributes, flags, nullptr,
                                              nullptr) >= 0 &&
            WaitFor([this] { return pulse::pa_stream_get_state(stream_) == PA_STREAM_READY; });
    }
    if (playing) {
        pulse::pa_context_set_subscribe_callback(context_, &PulseStream::OnServerChange, this);
        Release(
            pulse::pa_context_subscribe(context_, PA_SUBSCRIPTION_MASK_SERVER, nullptr, nullptr));
        // A server that remembers where this program's stream went last time may have put it
        // there rather than on today's default.
        FollowDefaultSink();
    } else {
        lastError_ = std::string("The sound server refused the stream: ") +
                     pulse::pa_strerror(pulse::pa_context_errno(context_));
    }
    pulse::pa_threaded_mainloop_unlock(loop_);
    if (!playing) {
        Close();
    }
    return playing;
}

void PulseStream::Close() {
    if (loop_ == nullptr) {
        return;
    }
    pulse::pa_threaded_mainloop_lock(loop_);
    if (stream_ != nullptr) {
        // Under the lock no block is being rendered, and none is asked for after this.
        pulse::pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pulse::pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
        pulse::pa_stream_set_moved_callback(stream_, nullptr, nullptr);
        pulse::pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pulse::pa_stream_disconnect(stream_);
        pulse::pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (followDue_ != nullptr) {
        pulse::pa_threaded_mainloop_get_api(loop_)->time_free(followDue_);
        followDue_ = nullptr;
    }
    if (context_ != nullptr) {
        pulse::pa_context_set_state_callback(context_, nullptr, nullptr);
        pulse::pa_context_set_subscribe_callback(context_, nullptr, nullptr);
        pulse::pa_context_disconnect(context_);
        pulse::pa_context_unref(context_);
        context_ = nullptr;
    }
    pulse::pa_threaded_mainloop_unlock(loop_);
    pulse::pa_threaded_mainloop_stop(loop_);
    pulse::pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
    queuedUs_.store(-1, std::memory_order_relaxed);
}

bool PulseStream::StillPlaying() {
    if (loop_ == nullptr) {
        return false;
    }
    pulse::pa_threaded_mainloop_lock(loop_);
    const bool playing = context_ != nullptr && stream_ != nullptr &&
                         pulse::pa_context_get_state(context_) == PA_CONTEXT_READY &&
                         pulse::pa_stream_get_state(stream_) == PA_STREAM_READY;
    pulse::pa_threaded_mainloop_unlock(loop_);
    return playing;
}

void PulseStream::OnContextState(pa_context*, void* self) {
    pulse::pa_threaded_mainloop_signal(Self(self).loop_, 0);
}

void PulseStream::OnStreamState(pa_stream*, void* self) {
    pulse::pa_threaded_mainloop_signal(Self(self).loop_, 0);
}

void PulseStream::OnServerInfo(pa_context*, const pa_server_info* info, void* self) {
    PulseStream& stream = Self(self);
    stream.answered_ = true;
    stream.defaultSink_ =
        info != nullptr && info->default_sink_name != nullptr ? info->default_sink_name : "";
    stream.pipeWire_ = info != nullptr && info->server_name != nullptr &&
                       std::strstr(info->server_name, "PipeWire") != nullptr;
    pulse::pa_threaded_mainloop_signal(stream.loop_, 0);
}

void PulseStream::OnDeadline(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
    Self(self).timedOut_ = true;
    pulse::pa_threaded_mainloop_signal(Self(self).loop_, 0);
}

void PulseStream::OnWritable(pa_stream* stream, std::size_t bytes, void* self) {
    PulseStream& me = Self(self);
    if (!me.priorityAsked_) {
        me.priorityAsked_ = true;
        AskRealTimePriority();
    }
    me.Refill(stream, bytes, true);
}

bool PulseStream::AskForRewriteIfUrgent(pa_stream* stream) {
    if (rewriteAsked_) {
        // The answer about the read position comes in a moment, and the refill with it: a block
        // rendered now would take the waiting request at the end of the queue.
        return true;
    }
    if (!source_.UrgentRequestWaiting()) {
        return false;
    }
    pa_operation* asked =
        pulse::pa_stream_update_timing_info(stream, &PulseStream::OnTimingForRewrite, this);
    rewriteAsked_ = asked != nullptr;
    movesWhenAsked_ = moves_;
    Release(asked);
    return rewriteAsked_;
}

void PulseStream::OnTimingForRewrite(pa_stream* stream, int success, void* self) {
    PulseStream& me = Self(self);
    me.rewriteAsked_ = false;
    if (me.stream_ != stream) {
        return;  // an answer for a stream closed meanwhile
    }
    if (me.moves_ != me.movesWhenAsked_) {
        // The stream moved to another sink meanwhile: the answer tells of the old one's reading
        // and cycle. The refill asks again.
        me.Refill(stream, pulse::pa_stream_writable_size(stream), true);
        return;
    }
    if (success != 0) {
        me.Rewrite(stream);
    }
    // What the rewrite could not take (none was possible) goes at the end of the queue, with the
    // first block rendered now, rather than being asked about again.
    me.Refill(stream, pulse::pa_stream_writable_size(stream), false);
}

void PulseStream::Rewrite(pa_stream* stream) {
    const pa_timing_info* timing = pulse::pa_stream_get_timing_info(stream);
    if (timing == nullptr || timing->read_index_corrupt != 0 || timing->write_index_corrupt != 0) {
        return;
    }
    // In the server's frames. The stream's own count of what it wrote may differ from the
    // server's index by a constant (a server that moved its write index when the stream ran dry):
    // the last frame written is the last frame of both.
    QueueTiming queue;
    queue.readFrame = timing->read_index / std::int64_t(kFrameBytes);
    queue.writeFrame = timing->write_index / std::int64_t(kFrameBytes);
    queue.ageUs = std::int64_t(pulse::pa_timeval_age(&timing->timestamp));
    queue.transportUs = std::int64_t(timing->transport_usec);
    queue.sinkUs = std::int64_t(timing->sink_usec);
    queue.cycleFrames = cycle_.Frames();
    queue.playing = timing->playing != 0;
    const std::int64_t first = FirstReplaceableFrame(queue, stream::kSampleRate);
    if (first >= queue.writeFrame) {
        return;  // the ear is at the end of the queue: the requests go there
    }
    const int most = int(std::min<std::int64_t>(queue.writeFrame - first, kMostRewrittenFrames));
    const pa_usec_t renderedFrom = pulse::pa_rtclock_now();
    const int frames = source_.RenderAgain(rewritten_.data(), most);
    if (frames <= 0) {
        return;
    }
    // Rendering takes time, and on a busy machine the thread may wait for a CPU meanwhile: what
    // the ear has reached by the time the write arrives is left as it was, and the rewrite
    // begins after it. A rewrite that the ear passed whole leaves the queue as it is; its
    // requests are heard from the end of the queue, where the mixer now stands.
    const std::int64_t renderUs = std::int64_t(pulse::pa_rtclock_now() - renderedFrom);
    const std::int64_t reachable = FirstReplaceableFrame(queue, stream::kSampleRate, renderUs);
    const int passed =
        int(std::clamp<std::int64_t>(reachable - (queue.writeFrame - frames), 0, frames));
    if (passed == frames) {
        return;
    }
    const int count = frames - passed;
    float* from = rewritten_.data() + std::size_t(passed) * stream::kChannels;
    const std::int64_t ownFirst = written_.End() - count;
    written_.FadeIn(ownFirst, from, count);
    written_.Wrote(ownFirst, from, count);
    // At the stream's own index, not relative to the read position, which moves while this is
    // on its way: the stretch lands exactly over the frames it replaces.
    pulse::pa_stream_write(stream, from, std::size_t(count) * kFrameBytes, nullptr,
                           (queue.writeFrame - count) * std::int64_t(kFrameBytes),
                           PA_SEEK_ABSOLUTE);
}

void PulseStream::Refill(pa_stream* stream, std::size_t bytes, bool mayRewrite) {
    // Looked at before every block: a request that comes while the refill renders is rewritten
    // too, not left to the end of the queue.
    // Whole steps of the source, at whose starts a rewrite may begin.
    const std::size_t stepBytes = std::size_t(BlockSource::kStepFrames) * kFrameBytes;
    for (; bytes >= stepBytes; mayRewrite = true) {
        if (mayRewrite && AskForRewriteIfUrgent(stream)) {
            return;
        }
        void* data = nullptr;
        std::size_t block = std::min(bytes, std::size_t(cycle_.Frames()) * kFrameBytes);
        if (pulse::pa_stream_begin_write(stream, &data, &block) < 0 || data == nullptr) {
            return;
        }
        block -= block % stepBytes;
        if (block == 0) {
            pulse::pa_stream_cancel_write(stream);
            return;
        }
        const int frames = int(block / kFrameBytes);
        source_.Render(static_cast<float*>(data), frames);
        written_.Wrote(written_.End(), static_cast<const float*>(data), frames);
        pulse::pa_stream_write(stream, data, block, nullptr, 0, PA_SEEK_RELATIVE);
        bytes -= std::min(bytes, block);
    }
    pa_usec_t latency = 0;
    int negative = 0;
    if (pulse::pa_stream_get_latency(stream, &latency, &negative) == 0) {
        queuedUs_.store(negative != 0 ? 0 : long(latency), std::memory_order_relaxed);
    }
    WatchReading(stream);
}

void PulseStream::WatchReading(pa_stream* stream) {
    // The answers come by themselves every second or so (AUTO_TIMING_UPDATE), and with each
    // rewrite.
    const pa_timing_info* timing = pulse::pa_stream_get_timing_info(stream);
    if (timing == nullptr || timing->read_index_corrupt != 0 || timing->playing == 0) {
        return;
    }
    const pa_usec_t stamp = pulse::pa_timeval_load(&timing->timestamp);
    if (stamp == lastTimingUs_) {
        return;
    }
    lastTimingUs_ = stamp;
    if (cycle_.Read(std::int64_t(stamp), timing->read_index / std::int64_t(kFrameBytes),
                    stream::kSampleRate)) {
        AskForBufferAttributes(stream);
    }
}

void PulseStream::AskForBufferAttributes(pa_stream* stream) {
    const pa_buffer_attr attributes = Attributes(queue_, cycle_.Frames());
    Release(pulse::pa_stream_set_buffer_attr(stream, &attributes, nullptr, nullptr));
}

void PulseStream::OnUnderflow(pa_stream* stream, void* self) {
    PulseStream& me = Self(self);
    const pa_usec_t now = pulse::pa_rtclock_now();
    if (me.pipeWire_) {
        if (me.cycle_.RanDry(std::int64_t(RealTimeUs()))) {
            me.AskForBufferAttributes(stream);
        }
        return;
    }
    const auto starting = std::chrono::microseconds(kStartingTime);
    if (me.queue_ >= kLongestQueue || now - me.startedAt_ < pa_usec_t(starting.count())) {
        return;
    }
    me.queue_ = std::min(me.queue_ + kQueueGrowth, kLongestQueue);
    me.AskForBufferAttributes(stream);
}

void PulseStream::OnMoved(pa_stream* stream, void* self) {
    PulseStream& me = Self(self);
    // The new sink has a cycle of its own: the stream asks it for the queue and the cycle it
    // wants (a server may give a moved stream the sink's defaults), its first moments there say
    // nothing of the graph's pace, and a rewrite reads the new sink's figures before it writes.
    ++me.moves_;
    me.cycle_.Started(std::int64_t(RealTimeUs()));
    me.AskForBufferAttributes(stream);
}

void PulseStream::OnServerChange(pa_context* context, pa_subscription_event_type_t type,
                                 std::uint32_t, void* self) {
    if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SERVER) {
        return;
    }
    PulseStream& me = Self(self);
    // A burst of changes (an output added, then made the default) is looked at once, when it
    // has settled.
    const pa_usec_t due = pulse::pa_rtclock_now() + kFollowDelayUs;
    if (me.followDue_ != nullptr) {
        pulse::pa_context_rttime_restart(context, me.followDue_, due);
    } else {
        me.followDue_ = pulse::pa_context_rttime_new(context, due, &PulseStream::OnFollowDue, self);
    }
}

void PulseStream::OnFollowDue(pa_mainloop_api* api, pa_time_event* event, const struct timeval*,
                              void* self) {
    PulseStream& me = Self(self);
    api->time_free(event);
    me.followDue_ = nullptr;
    me.FollowDefaultSink();
}

void PulseStream::FollowDefaultSink() {
    if (context_ != nullptr && stream_ != nullptr) {
        Release(pulse::pa_context_get_server_info(context_, &PulseStream::OnDefaultSink, this));
    }
}

void PulseStream::OnDefaultSink(pa_context* context, const pa_server_info* info, void* self) {
    pa_stream* stream = Self(self).stream_;
    if (info == nullptr || info->default_sink_name == nullptr || stream == nullptr ||
        pulse::pa_stream_get_state(stream) != PA_STREAM_READY) {
        return;
    }
    const char* current = pulse::pa_stream_get_device_name(stream);
    if (current != nullptr && std::strcmp(current, info->default_sink_name) == 0) {
        return;
    }
    Release(pulse::pa_context_move_sink_input_by_name(context, pulse::pa_stream_get_index(stream),
                                                      info->default_sink_name, nullptr, nullptr));
}

}  // namespace media
