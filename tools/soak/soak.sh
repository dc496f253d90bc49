#!/usr/bin/env bash
# The soak: random player-like buttons through the headless runner on every
# level, checking every traced frame against the game's ranges, and failing
# on any sanitizer report (in the sanitizer build the runner is built with
# AddressSanitizer and UndefinedBehaviorSanitizer).
#
# usage: soak.sh SIM GAME_DIR FRAMES [LEVEL...]
# Each level (default 1..20) is played for at least FRAMES frames: a game
# over ends a run early, and the next run goes on with a new seed.
set -uo pipefail
sim="$1"; game="$(cd "$2" && pwd)"; frames="$3"; shift 3
levels=("$@")
# KAVRIN_RUN (an emulator, when the simulator was built for another
# processor) starts it.
[ ${#levels[@]} -eq 0 ] && levels=($(seq 1 20))

# The game folder's files, linked into a scratch folder: a game over that
# beats the high score writes "scr", and not into the build's game folder.
work=$(mktemp -d /tmp/kavrin-soak-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/game"
ln -s "$game"/* "$work/game/"
rm -f "$work/game/scr" "$work/game/scr.new"
echo 0 > "$work/game/scr"

# Given last, so they win over options inherited from the caller.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}halt_on_error=1:detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}halt_on_error=1:print_stacktrace=1"

# Player-like buttons for FRAMES frames: held directions (mostly right),
# runs, jumps of every length, down (launch pads) and up (ladders), the
# two-press armour exchange, Select (the checkpoint) and now and then Start.
script() {
    awk -v seed="$1" -v frames="$2" '
    function hold(f, b, d) { printf "%d +%d\n%d -%d\n", f, b, f + d, b }
    BEGIN {
        srand(seed)
        f = 1 + int(rand() * 5)
        while (f < frames) {
            r = rand()
            if (r < 0.30) hold(f, rand() < 0.75 ? 6 : 2, 10 + int(rand() * 150))
            else if (r < 0.42) hold(f, 10, 20 + int(rand() * 200))
            else if (r < 0.67) hold(f, 11, 1 + int(rand() * 30))
            else if (r < 0.75) hold(f, 4, 5 + int(rand() * 40))
            else if (r < 0.83) hold(f, 0, 5 + int(rand() * 60))
            else if (r < 0.95) { hold(f, 12 + int(rand() * 4), 1); hold(f + 2 + int(rand() * 30), 12 + int(rand() * 4), 1) }
            else if (r < 0.99) hold(f, 9, 1)
            else hold(f, 8, 1)
            f += 1 + int(rand() * 25)
        }
    }'
}

# The ranges, from the rules:
# - armour 0..2 on each side, coins 0..20, lives at least -1 (the game ends
#   at -1), level 1..20;
# - scrollX: a negative scroll made by walking left lasts until the next
#   frame sets it to 1, so a frame ends at -4 at the least (one step of 4);
#   the right end is 6080, but the glide back to a checkpoint bought at the
#   right end moves in steps of 10 past the flag and stops at 6090;
# - heroY: a frame that ends at 175 or lower costs a life, so 174 at most;
#   the highest is a launch from a pad on the bottom row (heroY 166) with the
#   jump held: 524 pixels of rise, to -358.
check() {
    awk -v where="$1" '
    NF == 26 && $1 ~ /^[0-9]+$/ {
        n++
        bad = ""
        if ($2 < 1 || $2 > 20) bad = bad " level " $2
        if ($3 < -4 || $3 > 6090) bad = bad " scrollX " $3
        if ($4 < -358 || $4 > 174) bad = bad " heroY " $4
        if ($20 < -1) bad = bad " lives " $20
        if ($21 < 0 || $21 > 20) bad = bad " coins " $21
        for (i = 23; i <= 26; i++) if ($i < 0 || $i > 2) bad = bad " armour side " (i - 22) " " $i
        if (bad != "") { print where " frame " $1 " out of range:" bad; failed = 1; if (++shown >= 5) exit 1 }
        next
    }
    /^frames / { played = $2 }
    END { if (failed) exit 1; if (n != played) { print where ": " n " trace lines for " played " frames"; exit 1 }; print played }'
}

status=0
total=0
start=$(date +%s)
for level in "${levels[@]}"; do
    done_frames=0
    run=0
    while [ "$done_frames" -lt "$frames" ]; do
        left=$((frames - done_frames))
        seed=$((level * 1000 + run))
        where="level $level seed $seed"
        script "$seed" "$left" > "$work/input"
        ${KAVRIN_RUN:-} "$sim" --dir "$work/game" --level "$level" --frames "$left" --seed "$seed" --input "$work/input" \
            --trace --armour > "$work/trace" 2> "$work/stderr"
        code=$?
        if [ "$code" -ne 0 ] || grep -qE 'Sanitizer|runtime error' "$work/stderr"; then
            echo "$where: the runner failed (status $code)"
            head -40 "$work/stderr"
            cp "$work/input" "soak-failed-input-$level-$seed" && echo "input kept in $PWD/soak-failed-input-$level-$seed"
            status=1
            break
        fi
        played=$(check "$where" < "$work/trace") || { echo "$played"; cp "$work/input" "soak-failed-input-$level-$seed"; echo "input kept in $PWD/soak-failed-input-$level-$seed"; status=1; break; }
        if [ "$played" -le 0 ]; then echo "$where: no frame played"; status=1; break; fi
        done_frames=$((done_frames + played))
        run=$((run + 1))
    done
    total=$((total + done_frames))
    echo "level $level: $done_frames frames in $run runs"
done
echo "soak: $total frames in $(( $(date +%s) - start )) s"
exit $status
