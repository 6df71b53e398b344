// What every output pulls its blocks from: the mixer in the programs.
#pragma once

namespace media {

class BlockSource {
public:
    // How far back RenderAgain can reach: a source that renders again keeps at least this many
    // of the last frames it handed out (341 ms at the stream's rate). A backend asks for fewer.
    static constexpr int kFramesKeptToRenderAgain = 16384;
    // RenderAgain begins at the start of one of the source's own steps (the synthesiser's 64
    // frames): a backend that hands out blocks of whole steps keeps them on the source's.
    static constexpr int kStepFrames = 64;

    virtual ~BlockSource() = default;

    // Audio thread: the next `frames` frames in the stream's format (StreamFormat.h). Takes
    // no lock and allocates nothing, so a backend may call it from a real-time thread.
    virtual void Render(float* stereo, int frames) = 0;

    // For a backend that can replace what its sound server holds queued but has not played.
    // Audio thread: true when a request waits that should be heard at once rather than after the
    // queue (a turn, an effect, a Stop, a Run or a change of tempo). The next Render applies only
    // what this look saw: a request published after it waits for the next look.
    virtual bool UrgentRequestWaiting() { return false; }
    // Audio thread: renders again, with the waiting requests applied from their first frame, the
    // last frames handed out, at most `mostFrames` of them (fewer to begin at a step's start);
    // returns how many, the newest last. 0 when none can be. Its first frames may not continue
    // what was handed out before them (the tune rendered again at another tempo plays on from
    // where the synthesiser stands): the backend fades them in from what it wrote there.
    virtual int RenderAgain(float* /*stereo*/, int /*mostFrames*/) { return 0; }
};

}  // namespace media
