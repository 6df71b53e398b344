# What a listener hears, measured from a raw capture: level per ear, tempo, silence, short sounds.
"""The programs' audio device writes float32 stereo frames at 48 kHz to a file (SDL's disk
driver). A position in the stream is a frame number: 8 bytes per frame."""

import array
import math
import os

RATE = 48000
BYTES_PER_FRAME = 8
# The tune's own beat: 100 beats a minute with a kick drum on every beat.
TUNE_BEATS_PER_SECOND = 100 / 60


class Capture:
    def __init__(self, path):
        self.path = path

    def frames(self):
        """Frames written so far (the stream position)."""
        try:
            return os.path.getsize(self.path) // BYTES_PER_FRAME
        except FileNotFoundError:
            return 0

    def read(self, start, count):
        """Left and right samples of frames start .. start + count."""
        samples = array.array("f")
        with open(self.path, "rb") as stream:
            stream.seek(start * BYTES_PER_FRAME)
            samples.frombytes(stream.read(count * BYTES_PER_FRAME))
        return samples[0::2], samples[1::2]


def rms(values):
    if not values:
        return 0.0
    return math.sqrt(sum(v * v for v in values) / len(values))


def peak(left, right):
    return max(max(map(abs, left), default=0.0), max(map(abs, right), default=0.0))


def level_db(value):
    return 20 * math.log10(value) if value > 0 else -math.inf


def left_minus_right_db(left, right):
    """How much louder the left ear hears than the right, in dB (inf when the right is silent)."""
    l, r = rms(left), rms(right)
    if r == 0:
        return math.inf if l > 0 else 0.0
    if l == 0:
        return -math.inf
    return level_db(l) - level_db(r)


def balance_fault(left, right, balance):
    """Why the two ears do not place the tune where balance says (fully to one side: the other
    ear silent; otherwise left minus right within 1 dB of -balance/100), or None."""
    if abs(balance) == 10000:
        quiet = right if balance < 0 else left
        level = rms(quiet)
        return None if level == 0.0 else "one ear should hear nothing, has RMS %g" % level
    difference = left_minus_right_db(left, right)
    if abs(difference + balance / 100) > 1.0:
        return "left minus right %.2f dB, not %.2f" % (difference, -balance / 100)
    return None


def silent_gaps(left, right, shortest=48):
    """Lengths in frames of the runs of at least `shortest` frames (1 ms) of exact silence in both
    ears: what a sink plays when a stream has run dry. Music with a reverb never reaches exact
    zero while it plays, and neither does a tone for more than a sample or two."""
    found, run = [], 0
    for a, b in zip(left, right):
        if a == 0 and b == 0:
            run += 1
            continue
        if run >= shortest:
            found.append(run)
        run = 0
    if run >= shortest:
        found.append(run)
    return found


def onset_envelope(left, right, hop):
    """Rises of the low-frequency loudness in hop-long steps: large where a kick or bass note starts.

    The kick drum and the bass fall on every beat; a low-pass filter keeps them and drops the
    melody, and a 20 ms window smooths out the waveform of the bass itself.
    """
    coefficient = 1 - math.exp(-2 * math.pi * 150 / RATE)
    first = second = 0.0
    low = []
    for a, b in zip(left, right):
        first += coefficient * (a + b - first)
        second += coefficient * (first - second)
        low.append(second * second)
    window = 4 * hop
    energies = []
    running = sum(low[:window])
    for start in range(0, len(low) - window, hop):
        energies.append(math.log10(1e-12 + running / window))
        running += sum(low[start + window:start + window + hop]) - sum(low[start:start + hop])
    return [max(0.0, b - a) for a, b in zip(energies, energies[1:])]


def autocorrelation(envelope, lag):
    mean = sum(envelope) / len(envelope)
    centred = [v - mean for v in envelope]
    norm = sum(v * v for v in centred) or 1.0
    return sum(a * b for a, b in zip(centred, centred[lag:])) / norm


def beats_per_second(left, right, slowest=0.9, fastest=12.0):
    """The tempo of the strongest beat, found blind from the periodicity of the onsets.

    Every lag between 1/fastest and 1/slowest seconds is scored; multiples of the beat score high
    too, so the shortest lag that scores nearly as well as the best one is the beat.
    """
    hop = 240  # 5 ms
    envelope = onset_envelope(left, right, hop)
    lags = range(max(2, int(RATE / hop / fastest)), int(RATE / hop / slowest) + 1)
    scores = {lag: autocorrelation(envelope, lag) for lag in lags if lag < len(envelope) // 2}
    best = max(scores.values())
    peaks = [
        lag for lag, score in scores.items()
        if score >= 0.8 * best and score >= scores.get(lag - 1, -1) and score >= scores.get(lag + 1, -1)
    ]
    lag = min(peaks)
    # A parabola through the peak and its neighbours places it between two hops.
    before, here, after = scores.get(lag - 1, scores[lag]), scores[lag], scores.get(lag + 1, scores[lag])
    curvature = before - 2 * here + after
    shift = 0.5 * (before - after) / curvature if curvature < 0 else 0.0
    return RATE / hop / (lag + shift)


def sounding_spans(left, right, threshold=1e-3, window=480):
    """Stretches (start, end) in frames where the sound rises above the threshold, 10 ms steps."""
    spans = []
    current = None
    for start in range(0, len(left), window):
        loud = peak(left[start:start + window], right[start:start + window]) > threshold
        if loud and current is None:
            current = start
        elif not loud and current is not None:
            spans.append((current, start))
            current = None
    if current is not None:
        spans.append((current, len(left)))
    return spans
