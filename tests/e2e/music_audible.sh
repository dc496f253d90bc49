#!/usr/bin/env bash
# Runs the real game headless with its sound mixed into a file, the way the
# run command starts it, and checks that the menu's music is heard.
set -u
game_dir="$1"
# An emulator to start the game with, when it was built for another processor;
# loading the music through it takes several times as long.
run="${2:-}"
seconds=8
[ -n "$run" ] && seconds=30
here="$(cd "$(dirname "$0")/../.." && pwd)"
. "$here/scripts/packages.sh"
export_soundfont
command -v sox >/dev/null || { echo "sox missing"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
raw="$work/out.raw"
cd "$game_dir"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" timeout -k 2 "$seconds" $run ./kavrin >/dev/null 2>"$work/err.txt"
if [ ! -s "$raw" ]; then
    echo "no sound was captured"; cat "$work/err.txt"; exit 1
fi
rms=$(sox -t raw -r 22050 -e signed -b 16 -c 2 "$raw" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
echo "soundfont: ${SDL_SOUNDFONTS:-none}; captured RMS amplitude: $rms"
awk -v r="$rms" 'BEGIN { exit !(r > 0.01) }' || { echo "the captured sound is silent"; exit 1; }
