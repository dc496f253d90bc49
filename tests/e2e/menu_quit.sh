#!/bin/bash
# The real game in a real window: skip the title with Return, walk down to
# the quit entry and select it; the game must end by itself with status 0.
# A picture of the menu is left in the output folder for a human to look at.
#
# usage: menu_quit.sh <game folder> <output folder>
# exit 0 pass, 1 fail, 77 skipped (no Xvfb, openbox or xdotool).
set -u

GAME_FOLDER=${1:?usage: menu_quit.sh <game folder> <output folder>}
OUT_FOLDER=${2:?usage: menu_quit.sh <game folder> <output folder>}
SHOT="$OUT_FOLDER/menu_quit.png"
EXIT_TIMEOUT=20

for tool in Xvfb openbox xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
if [ ! -x "$GAME_FOLDER/kavrin" ]; then
    echo "FAIL: no game at $GAME_FOLDER/kavrin"
    exit 1
fi

XVFB_PID=""
WM_PID=""
GAME_PID=""
LOG_DIR=$(mktemp -d /tmp/kavrin-e2e.XXXXXX)

cleanup() {
    # Only the processes this script started, by their ids.
    for pid in "$GAME_PID" "$WM_PID" "$XVFB_PID"; do
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
        fi
    done
    rm -rf "$LOG_DIR"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*"
    for f in "$LOG_DIR"/*.log; do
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

# The server picks a free display itself and writes its number when it is
# ready: choosing one by looking at the lock files raced with other tests,
# which then found someone else's server under that number and lost it.
DISPLAY_FILE="$LOG_DIR/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$DISPLAY_FILE" >"$LOG_DIR/xvfb.log" 2>&1 &
XVFB_PID=$!
DISPLAY_NUMBER=""
if poll 10 test -s "$DISPLAY_FILE"; then
    DISPLAY_NUMBER=$(head -n 1 "$DISPLAY_FILE")
fi
[ -n "$DISPLAY_NUMBER" ] || fail "no X server could be started"
export DISPLAY=":$DISPLAY_NUMBER"

# Without a window manager SDL2's full-screen window never shows a new frame
# under Xvfb.
openbox >"$LOG_DIR/openbox.log" 2>&1 &
WM_PID=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
if command -v xprop >/dev/null 2>&1; then
    poll 10 wm_running || fail "openbox did not start"
fi

(
    cd "$GAME_FOLDER" || exit 1
    exec env SDL_AUDIODRIVER=dummy SDL12COMPAT_SCALE_METHOD=nearest ./kavrin
) >"$LOG_DIR/game.log" 2>&1 &
GAME_PID=$!

window_shown() { xdotool search --onlyvisible --class kavrin; }
poll 20 window_shown || fail "the game's window did not appear"
WINDOW=$(xdotool search --onlyvisible --class kavrin | head -n 1)
xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || xdotool windowfocus "$WINDOW" >/dev/null 2>&1

# For about a second after the window maps, the full-screen picture is still
# black; wait for the game's own picture (more than a few colours) so the
# window surely has the keyboard.
picture_shown() {
    local colours
    colours=$(import -window root png:- 2>/dev/null | identify -format '%k' - 2>/dev/null)
    [ -n "$colours" ] && [ "$colours" -gt 4 ]
}
if command -v import >/dev/null 2>&1 && command -v identify >/dev/null 2>&1; then
    poll 20 picture_shown || fail "the game's window stayed black"
fi

# Presses wait in the game's queue: the title reads one per frame, the
# panel slide reads none, and the menu then reads one per frame.
xdotool key --clearmodifiers Return
xdotool key --clearmodifiers Down Down Down
# Only the picture needs the slide to be over (41 frames of 11 ms); the
# verdict below does not depend on this pause.
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before the quit entry was selected"
if command -v import >/dev/null 2>&1; then
    import -window root "$SHOT" 2>"$LOG_DIR/import.log" || echo "note: no picture taken"
fi
xdotool key --clearmodifiers Return

ended() { ! kill -0 "$GAME_PID" 2>/dev/null; }
poll "$EXIT_TIMEOUT" ended || fail "the game did not end within $EXIT_TIMEOUT s after quit was selected"
wait "$GAME_PID"
STATUS=$?
GAME_PID=""
[ "$STATUS" -eq 0 ] || fail "the game ended with status $STATUS"
echo "PASS: quit from the menu ended the game with status 0; picture: $SHOT"
exit 0
