#!/bin/sh
# Regenerates the tune, the sound effects and the icons in data/ (Debian packages: python3 fluidsynth timgm6mb-soundfont espeak-ng sox librsvg2-bin).
#
# Usage: tools/make-media.sh
#
# Every file is made here from scratch; the results are committed, so a build
# never needs this script. Runs are repeatable: the same tools give the same
# files (sox is told not to dither, the renders use a fixed SoundFont).
set -eu

TOOLS=$(cd "$(dirname "$0")" && pwd)
DATA=$(cd "$TOOLS/../data" && pwd)
ICONS="$DATA/icons"
WORK=$(mktemp -d)
export PYTHONDONTWRITEBYTECODE=1
trap 'rm -rf "$WORK"' EXIT

# The General MIDI SoundFont the game plays its tune with.
SOUNDFONT=/usr/share/sounds/sf2/TimGM6mb.sf2
[ -f "$SOUNDFONT" ] || SOUNDFONT=/usr/share/sounds/sf2/default-GM.sf2

for tool in python3 fluidsynth espeak-ng sox rsvg-convert; do
    command -v "$tool" >/dev/null || { echo "make-media: $tool is missing" >&2; exit 1; }
done
[ -f "$SOUNDFONT" ] || { echo "make-media: no General MIDI SoundFont (install timgm6mb-soundfont)" >&2; exit 1; }

# Shapes a rendered sound into an effect: the chain given, then leading and
# trailing silence cut, a 4 ms fade in (no click at the start), a fade out
# of the given length, and a peak of -1 dBFS. 16-bit PCM, no dither.
finish_effect() {
    input=$1 output=$2 fade_out=$3
    shift 3
    sox -D "$input" -b 16 "$output" "$@" \
        silence 1 0.002 -45d reverse silence 1 0.002 -55d \
        fade h "$fade_out" reverse fade h 0.004 gain -n -1
}

echo "make-media: back.mid"
python3 "$TOOLS/compose_tune.py" "$DATA/back.mid"

echo "make-media: Ego.wav"
python3 "$TOOLS/compose_fanfare.py" "$WORK/fanfare.mid"
fluidsynth -n -i -q -r 44100 -F "$WORK/fanfare.wav" "$SOUNDFONT" "$WORK/fanfare.mid" >/dev/null
# The fanfare lasts about 1.2 s; its timpani ring on, so the tail is cut at 1.8 s and faded.
finish_effect "$WORK/fanfare.wav" "$DATA/Ego.wav" 0.5 remix - silence 1 0.002 -45d trim 0 1.8

# A voice line: espeak-ng's Japanese voice reads the kana, then the voice is
# made to shout: the lows thinned, the presence lifted, the level squeezed
# and lightly driven.
shout() {
    line=$1 line_file=$2 speed=$3 pitch=$4
    espeak-ng -v ja+m3 -s "$speed" -p "$pitch" -a 100 -w "$WORK/voice.wav" "$line"
    finish_effect "$WORK/voice.wav" "$line_file" 0.04 \
        highpass 120 equalizer 2800 1.2q +4 \
        compand 0.003,0.08 -80,-80,-50,-30,-30,-14,0,-5 -3 overdrive 3 10
}

echo "make-media: sinezumo.wav"
shout "しねズモ！" "$DATA/sinezumo.wav" 140 72

echo "make-media: ite.wav"
shout "いてっ！" "$DATA/ite.wav" 100 95

echo "make-media: icons"
mkdir -p "$ICONS"
python3 "$TOOLS/draw_game_icon.py" "$ICONS/zumobuster.svg"
python3 "$TOOLS/draw_help_icon.py" "$ICONS/zumohelp-32.png" "$ICONS/zumohelp.svg"
for name in zumobuster zumohelp; do
    for size in 48 128 256; do
        rsvg-convert -w "$size" -h "$size" "$ICONS/$name.svg" -o "$ICONS/$name-$size.png"
    done
done

echo "make-media: done"
