# Shared by the checks that play the real game in a real window: an Xvfb
# server with openbox on it, the game's window found and focused, and the
# clean-up of exactly the processes a check started. Sourced, not run.
#
# The sourcing script sets LOG_DIR (a folder of its own, removed at the end;
# every *.log in it is shown on a failure) and GAME_PID once it starts the
# game; WINDOW names the game's window after wait_for_game_window.

XVFB_PID=""
WM_PID=""
GAME_PID=""
WINDOW=""
LOG_DIR=${LOG_DIR:-}

# Ends the check with status 77 (skipped) when a tool it needs is missing.
require_window_tools() {
    local tool
    for tool in Xvfb openbox xdotool; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done
}

cleanup() {
    # Only the processes this check started, by their ids.
    local pid
    for pid in "$GAME_PID" "$WM_PID" "$XVFB_PID"; do
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
        fi
    done
    [ -n "$LOG_DIR" ] && rm -rf "$LOG_DIR"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*"
    local f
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

# A 1280x800 server with a window manager, exported as DISPLAY. The server
# picks a free display itself and writes its number when it is ready:
# choosing one by looking at the lock files raced with other checks, which
# then found someone else's server under that number and lost it. Without a
# window manager SDL2's full-screen window never shows a new frame under Xvfb.
start_x() {
    local display_file="$LOG_DIR/display" number=""
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_file" >"$LOG_DIR/xvfb.log" 2>&1 &
    XVFB_PID=$!
    if poll 10 test -s "$display_file"; then
        number=$(head -n 1 "$display_file")
    fi
    [ -n "$number" ] || fail "no X server could be started"
    export DISPLAY=":$number"

    openbox >"$LOG_DIR/openbox.log" 2>&1 &
    WM_PID=$!
    if command -v xprop >/dev/null 2>&1; then
        poll 10 wm_running || fail "openbox did not start"
    fi
}
# The first steps of a check of the game in a window: the game's program in
# GAME_FOLDER, a log folder, the X server with its window manager, and the
# game started there (GAME_PID, its log in LOG_DIR/game.log) with its
# window shown.
start_game_in_window() {
    if [ ! -x "$GAME_FOLDER/kavrin" ]; then
        echo "FAIL: no game at $GAME_FOLDER/kavrin"
        exit 1
    fi
    LOG_DIR=$(mktemp -d /tmp/kavrin-e2e.XXXXXX)
    start_x
    (
        cd "$GAME_FOLDER" || exit 1
        exec env SDL_AUDIODRIVER=dummy SDL12COMPAT_SCALE_METHOD=nearest ./kavrin
    ) >"$LOG_DIR/game.log" 2>&1 &
    GAME_PID=$!
    wait_for_game_window
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# Waits for the game's window, focuses it, and waits for its own picture:
# for about a second after the window maps the full-screen picture is still
# black, and only a window showing the game (more than a few colours) surely
# has the keyboard.
wait_for_game_window() {
    # The window may be unmapped for a moment while it goes full screen, so
    # its id is taken by the same poll that sees it.
    poll 45 window_found || fail "the game's window did not appear"
    WINDOW=$(cat "$LOG_DIR/window")
    xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || xdotool windowfocus "$WINDOW" >/dev/null 2>&1
    if command -v import >/dev/null 2>&1 && command -v identify >/dev/null 2>&1; then
        poll 45 picture_shown || fail "the game's window stayed black"
    fi
}
window_found() {
    xdotool search --onlyvisible --class kavrin 2>/dev/null | head -n 1 >"$LOG_DIR/window"
    [ -s "$LOG_DIR/window" ]
}
picture_shown() {
    local colours
    colours=$(import -window root png:- 2>/dev/null | identify -format '%k' - 2>/dev/null)
    [ -n "$colours" ] && [ "$colours" -gt 4 ]
}

# Waits for the game to end by itself and fails unless its status is 0.
expect_game_ends() {
    local seconds=$1 why=$2 status
    poll "$seconds" game_ended || fail "$why"
    wait "$GAME_PID"
    status=$?
    GAME_PID=""
    [ "$status" -eq 0 ] || fail "the game ended with status $status"
}
game_ended() { ! kill -0 "$GAME_PID" 2>/dev/null; }
