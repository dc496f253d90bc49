#!/bin/bash
# The real game, as it ships, played with a gamepad only: a virtual SDL 2
# game controller plugged in from outside (tests/e2e/vpad, loaded with
# LD_PRELOAD) and moved frame by frame from a script, in a real window.
#
# On the pad alone the player leaves the title with Start and starts a game;
# plays the first 900 frames of level 1's recorded route (d-pad to walk,
# left shoulder to run, right trigger to jump); moves an armour piece from
# the left side to the top (west, then north); gives up with the Guide
# button; closes the game-over screen with Start; and reaches the menu's
# quit entry with the stick, the d-pad and the stick again. The game must
# end by itself with status 0, and the picture it shows 60 frames after the
# route must be the one the headless runner draws for the same buttons
# (the hero, the coins taken, the armour, the time), but for the score's
# digits, which also hold the menu's points in the real game: every control
# must have arrived, exactly once, in its frame.
#
# usage: gamepad.sh <game folder> <virtual pad library> <route of level 1>
# exit 0 pass, 1 fail, 77 skipped (no Xvfb, openbox or xdotool, or an SDL 2
# without virtual joysticks).
set -u

GAME_FOLDER=${1:?usage: gamepad.sh <game folder> <pad library> <route>}
VPAD=${2:?usage: gamepad.sh <game folder> <pad library> <route>}
ROUTE=${3:?usage: gamepad.sh <game folder> <pad library> <route>}
GAME_FOLDER=$(cd "$GAME_FOLDER" && pwd) || exit 1
ROUTE_END=900
SHOT_FRAME=960
# About 1,600 frames of 11 ms, on a machine that may be busy.
EXIT_TIMEOUT=${GAMEPAD_TIMEOUT:-180}

. "$(dirname "$0")/xwindow.sh"
require_window_tools
for f in "$GAME_FOLDER/kavrin" "$GAME_FOLDER/kavrin-sim" "$VPAD" "$ROUTE"; do
    [ -e "$f" ] || { echo "FAIL: missing $f"; exit 1; }
done

LOG_DIR=$(mktemp -d /tmp/kavrin-pad.XXXXXX)
# The game may write its high score where it runs: a folder of its own with
# links to the data.
PLAY_DIR="$LOG_DIR/play"
mkdir "$PLAY_DIR"
for f in "$GAME_FOLDER"/*; do
    ln -s "$f" "$PLAY_DIR/$(basename "$f")"
done
rm -f "$PLAY_DIR/scr"
cp "$GAME_FOLDER/scr" "$PLAY_DIR/scr" 2>/dev/null || echo 0 >"$PLAY_DIR/scr"

# The buttons, as the console's numbers: the route's start, everything let
# go, the armour move and Guide.
BUTTONS="$LOG_DIR/buttons.txt"
{
    awk -v end=$ROUTE_END '!/^#/ && NF == 2 && $1 < end' "$ROUTE"
    echo "$ROUTE_END -6"; echo "$ROUTE_END -2"; echo "$ROUTE_END -10"; echo "$ROUTE_END -11"
    echo "905 +12"; echo "907 -12"
    echo "915 +14"; echo "917 -14"
    echo "970 +27"
} >"$BUTTONS"
"$GAME_FOLDER/kavrin-sim" --dir "$GAME_FOLDER" --input "$BUTTONS" --frames 1100 --shot $SHOT_FRAME "$LOG_DIR/runner.bmp" \
    >"$LOG_DIR/runner.log" 2>&1 || fail "the runner could not play the buttons"
grep -q '^playing 0$' "$LOG_DIR/runner.log" || fail "Guide did not end the runner's game"
grep -q '^deaths 1$' "$LOG_DIR/runner.log" || fail "the runner lost a life before giving up: the check needs a route without"

# The same as pad steps. SDL's game-controller numbers: buttons 0 south,
# 2 west, 3 north, 5 Guide, 6 Start, 9 left shoulder, 11..14 d-pad up, down,
# left, right; axis 1 the stick's y, axis 5 the right trigger.
SCRIPT="$LOG_DIR/pad.txt"
{
    # Start leaves the title, Start starts the game.
    echo "1 400 b 6 1"; echo "1 405 b 6 0"
    echo "1 440 b 6 1"; echo "1 445 b 6 0"
    # Each frame's releases are read before its presses, as the runner
    # reads them.
    awk '
        !/^#/ && NF == 2 {
            frame = $1; sign = substr($2, 1, 1); button = substr($2, 2) + 0
            if (!(frame in seen)) { seen[frame] = 1; order[++count] = frame }
            if (button == 0) act = "b 11"; else if (button == 2) act = "b 13"
            else if (button == 4) act = "b 12"; else if (button == 6) act = "b 14"
            else if (button == 10) act = "b 9"; else if (button == 11) act = "a 5"
            else if (button == 12) act = "b 2"; else if (button == 14) act = "b 3"
            else { print "no pad control for button " button > "/dev/stderr"; exit 1 }
            if (act == "a 5") value = sign == "+" ? 32767 : -32768; else value = sign == "+" ? 1 : 0
            line = "2 " frame " " act " " value
            if (sign == "-") up[frame] = up[frame] line "\n"; else down[frame] = down[frame] line "\n"
        }
        END {
            for (i = 1; i <= count; i++) {
                f = order[i]
                printf "%s", up[f]
                if (up[f] != "" && down[f] != "") print "2 " f " p 0 0"
                printf "%s", down[f]
            }
        }' <(grep -v " +27$" "$BUTTONS") || exit 1
    # Guide, let go two frames later.
    echo "2 970 b 5 1"; echo "2 972 b 5 0"
    # The game-over screen reads its frames in the same count.
    echo "2 1070 b 6 1"; echo "2 1075 b 6 0"
    # The menu again: down three times to quit, and Start.
    echo "3 30 a 1 32767"; echo "3 35 a 1 0"
    echo "3 50 b 12 1"; echo "3 55 b 12 0"
    echo "3 70 a 1 32767"; echo "3 75 a 1 0"
    echo "3 100 b 6 1"; echo "3 105 b 6 0"
} >"$SCRIPT" || fail "the buttons could not be turned into pad steps"

start_x
(
    cd "$PLAY_DIR" || exit 1
    exec env SDL_AUDIODRIVER=dummy SDL12COMPAT_SCALE_METHOD=nearest \
        KAVRIN_VPAD_SCRIPT="$SCRIPT" KAVRIN_VPAD_LOG="$LOG_DIR/pad.log" \
        KAVRIN_VPAD_SHOT="2 $SHOT_FRAME $LOG_DIR/game.raw" LD_PRELOAD="$VPAD" ./kavrin
) >"$LOG_DIR/game.log" 2>&1 &
GAME_PID=$!

wait_for_game_window
if grep -q "attach failed\|no SDL 2" "$LOG_DIR/pad.log" 2>/dev/null; then
    echo "SKIP: SDL 2 offers no virtual game controller here"
    exit 77
fi

expect_game_ends "$EXIT_TIMEOUT" "the game did not end on the pad's quit within $EXIT_TIMEOUT s"
[ -s "$LOG_DIR/game.raw" ] || fail "the game never showed play frame $SHOT_FRAME"

# The runner's picture: the pixel rows of its 8-bit BMP, after the header.
offset=$(od -An -tu4 -j10 -N4 "$LOG_DIR/runner.bmp" | tr -d ' ')
tail -c +$((offset + 1)) "$LOG_DIR/runner.bmp" >"$LOG_DIR/runner.raw"
# Both bottom row first; the score's digits (x 94..163, y 19..29) left out.
differ=$(cmp -l "$LOG_DIR/runner.raw" "$LOG_DIR/game.raw" 2>/dev/null | awk '
    { i = $1 - 1; x = i % 320; y = 199 - int(i / 320)
      if (!(x >= 94 && x <= 163 && y >= 19 && y <= 29)) n++ }
    END { print n + 0 }')
size=$(stat -c %s "$LOG_DIR/game.raw")
[ "$size" -eq 64000 ] || fail "the game's picture has $size bytes, not 320 x 200"
[ "$differ" -eq 0 ] || fail "$differ pixels of play frame $SHOT_FRAME differ from the runner's picture for the same buttons"
echo "PASS: on the pad alone the game left the title, played, moved armour, gave up and quit; play frame $SHOT_FRAME is the runner's"
exit 0
