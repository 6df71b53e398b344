// What the window thread asks of the synthesiser itself: the one road of every change it renders.
#pragma once

namespace media {

// Unlike the balance or an effect, which are mixed after the synthesiser, a change here changes
// what the synthesiser renders, so a stretch kept from before cannot be mixed again with it. The
// mixer takes every field the same way: latest value wins, applied at the start of the next
// block (Mixer::ApplySynth), and when a backend rewrites its queue, the synthesiser goes back to
// the rewrite's first block and renders the tune again from there with the new settings, so the
// change is heard as soon as a turn is. A new setting of the synthesiser is a field here, a line
// in ApplySynth and a request function: nothing else.
struct SynthRequests {
    // Factor of the tune's own tempo.
    double tempo = 1.0;
    // The melodic channels' transposition in cents (for one ear, the balance heard as a pitch).
    int transpositionCents = 0;

    bool operator==(const SynthRequests&) const = default;
};

}  // namespace media
