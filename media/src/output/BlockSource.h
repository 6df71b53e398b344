// What every output pulls its blocks from: the mixer in the programs.
#pragma once

namespace media {

class BlockSource {
public:
    // How far back RenderAgain can reach: a source that renders again keeps at least this many
    // of the last frames it handed out (341 ms at the stream's rate). A backend asks for fewer.
    static constexpr int kFramesKeptToRenderAgain = 16384;

    virtual ~BlockSource() = default;

    // Audio thread: the next `frames` frames in the stream's format (StreamFormat.h). Takes
    // no lock and allocates nothing, so a backend may call it from a real-time thread.
    virtual void Render(float* stereo, int frames) = 0;

    // For a backend that can replace what its sound server holds queued but has not played.
    // Audio thread: true when a request waits that should be heard at once rather than after the
    // queue (a turn, an effect, a Stop or a Run).
    virtual bool UrgentRequestWaiting() { return false; }
    // Audio thread: renders again, with the waiting requests applied from their first frame, the
    // last frames handed out, at most `mostFrames` of them (fewer to begin at a block's start);
    // returns how many, the newest last. 0 when none can be.
    virtual int RenderAgain(float* /*stereo*/, int /*mostFrames*/) { return 0; }
};

}  // namespace media
