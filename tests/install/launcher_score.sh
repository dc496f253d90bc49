#!/bin/bash
# The high score the game writes lands in the player's own folder: the
# staged install's launcher starts the game in a real window, the player's
# "scr" holds the lowest score it can (the lost life of a game given up at
# once costs more points than it has), the game is started from the menu and
# given up at once, and the game-over screen is left. The
# player's scr then holds the game's score, the installed one is untouched,
# and a second start keeps it.
#
# usage: launcher_score.sh <build folder>
# exit 0 pass, 1 fail, 77 skipped (no Xvfb, openbox or xdotool).
set -u

BUILD=${1:?usage: launcher_score.sh <build folder>}
PREFIX=/usr

for tool in Xvfb openbox xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

WORK=$(mktemp -d /tmp/kavrin-score.XXXXXX)
XVFB_PID=""
WM_PID=""
GAME_PID=""
cleanup() {
    # Only the processes this script started, by their ids.
    for pid in "$GAME_PID" "$WM_PID" "$XVFB_PID"; do
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
        fi
    done
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*"
    for f in "$WORK"/*.log; do
        [ -s "$f" ] && { echo "--- $(basename "$f")"; tail -n 20 "$f"; }
    done
    exit 1
}

# Polls a command every 0.1 s until it succeeds or the seconds run out.
poll() {
    local seconds=$1
    shift
    local tries=$((seconds * 10))
    while [ "$tries" -gt 0 ]; do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}

STAGE="$WORK/stage"
DESTDIR="$STAGE" cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 || fail "the install failed"
LAUNCHER="$STAGE$PREFIX/games/kavrin"
DATA="$STAGE$PREFIX/share/games/kavrin"
cp "$DATA/scr" "$WORK/installed-scr"

HOME_DIR="$WORK/home"
FOLDER="$HOME_DIR/.local/share/kavrin"
mkdir -p "$FOLDER"
SEED=-99999999
echo "$SEED" >"$FOLDER/scr"

# A display number that no other server holds; if one is taken between
# the look and the start, the server dies and the next number is tried.
DISPLAY_NUMBER=""
for n in $(seq 161 230); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    if poll 10 env DISPLAY=":$n" xdotool getdisplaygeometry; then
        DISPLAY_NUMBER=$n
        break
    fi
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
done
[ -n "$DISPLAY_NUMBER" ] || fail "no X server could be started"
export DISPLAY=":$DISPLAY_NUMBER"

# Without a window manager SDL2's full-screen window never shows a new frame
# under Xvfb.
openbox >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
if command -v xprop >/dev/null 2>&1; then
    poll 10 wm_running || fail "openbox did not start"
fi

mkdir -p "$WORK/elsewhere"
(
    cd "$WORK/elsewhere" || exit 1
    exec env -u XDG_DATA_HOME HOME="$HOME_DIR" SDL_AUDIODRIVER=dummy "$LAUNCHER"
) >"$WORK/game.log" 2>&1 &
GAME_PID=$!

window_shown() { xdotool search --onlyvisible --class kavrin; }
poll 20 window_shown || fail "the game's window did not appear"
WINDOW=$(xdotool search --onlyvisible --class kavrin | head -n 1)
xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || xdotool windowfocus "$WINDOW" >/dev/null 2>&1
# For about a second after the window maps the picture is still black; the
# game's own picture (more than a few colours) means it has the keyboard.
picture_shown() {
    local colours
    colours=$(import -window root png:- 2>/dev/null | identify -format '%k' - 2>/dev/null)
    [ -n "$colours" ] && [ "$colours" -gt 4 ]
}
if command -v import >/dev/null 2>&1 && command -v identify >/dev/null 2>&1; then
    poll 20 picture_shown || fail "the game's window stayed black"
fi

# Return leaves the title and starts a game from the menu's first entry.
xdotool key --clearmodifiers Return Return
# Escape gives up in play (a Left Shift read in the same frame only runs);
# the game-over screen ignores Escape and leaves on Left Shift, saving the
# score. The menu that follows ignores both. So the pair is sent until the
# score is saved, whatever screen each pair meets.
score_saved() { [ "$(cat "$FOLDER/scr" 2>/dev/null)" != "$SEED" ]; }
tries=60
while [ "$tries" -gt 0 ] && ! score_saved; do
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before the score was saved"
    xdotool key --clearmodifiers Escape shift
    poll 1 score_saved && break
    tries=$((tries - 1))
done
score_saved || fail "the player's scr was not written"

# A closed window quits from the menu.
kill -TERM "$GAME_PID"
poll 20 eval '! kill -0 "$GAME_PID"' || fail "the game did not end"
wait "$GAME_PID"
STATUS=$?
GAME_PID=""
[ "$STATUS" -eq 0 ] || fail "the game ended with status $STATUS"

SCORE=$(cat "$FOLDER/scr")
[[ "$SCORE" =~ ^-?[0-9]+$ ]] || fail "the player's scr holds '$SCORE', not a score"
[ -L "$FOLDER/scr" ] && fail "the player's scr became a link"
[ -e "$FOLDER/scr.new" ] && fail "the half-written score was left behind"
cmp -s "$DATA/scr" "$WORK/installed-scr" || fail "the installed scr changed"
[ -e "$DATA/scr.new" ] && fail "the game wrote into the installed data"

# A second start (headless) keeps the score.
(
    cd "$WORK/elsewhere" || exit 1
    exec env -u XDG_DATA_HOME HOME="$HOME_DIR" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$LAUNCHER"
) >"$WORK/second.log" 2>&1 &
GAME_PID=$!
poll 20 test "/proc/$GAME_PID/cwd" -ef "$FOLDER" || fail "the second start did not reach the game folder"
kill -TERM "$GAME_PID"
wait "$GAME_PID"
GAME_PID=""
[ "$(cat "$FOLDER/scr")" = "$SCORE" ] || fail "the second start changed the score to '$(cat "$FOLDER/scr")'"

echo "PASS: the game's score is saved in the player's folder and kept"
exit 0
