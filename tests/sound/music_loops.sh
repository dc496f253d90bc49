#!/bin/bash
# Every one of the game's seven tracks, played without end through the
# game's own music path into SDL's disk audio driver, loops without a
# silence: see music_loop_render.cpp for what is measured.
#
# usage: music_loops.sh <game folder> <music_loop_render> <midicheck>
# exit 0 pass, 1 fail, 77 skipped (no General MIDI soundfont installed).
set -u
GAME_FOLDER=${1:?usage: music_loops.sh <game folder> <music_loop_render> <midicheck>}
RENDER=${2:?}
MIDICHECK=${3:?}
here="$(cd "$(dirname "$0")/../.." && pwd)"
. "$here/scripts/packages.sh"
export_soundfont
[ -n "${SDL_SOUNDFONTS:-}" ] || { echo "SKIP: no soundfont, so no FluidSynth"; exit 77; }
work=$(mktemp -d /tmp/kavrin-loops.XXXXXX)
trap 'rm -rf "$work"' EXIT
status=0
for n in 1 2 3 4 5 6 7; do
    track="$GAME_FOLDER/musik$n.mid"
    # The loop's length, from the file's own end-of-track.
    loop=$("$MIDICHECK" "$track" | sed -n 's/.*, \([0-9.]*\) s loop$/\1/p')
    [ -n "$loop" ] || { echo "FAIL: no loop length for $track"; status=1; continue; }
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/musik$n.raw" SDL_DISKAUDIODELAY=1 \
        "$RENDER" "$track" "$loop" "$work/musik$n.raw" 2>"$work/err.txt" || {
        status=1
        grep -v "disk i/o audio driver\|Writing to file" "$work/err.txt"
    }
    rm -f "$work/musik$n.raw"
done
exit $status
