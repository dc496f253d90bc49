#!/bin/bash
# Alt+Return in the real game: the full-screen picture becomes a window at a
# whole multiple of 320 x 200 (3 x on this 1280 x 800 display) and back, and
# the two presses never reach the game as Return: afterwards Return, three
# Downs and Return still leave the title and choose quit from the menu.
# A picture of the window is left in the output folder for a human to look at.
#
# usage: window_toggle.sh <game folder> <output folder>
# exit 0 pass, 1 fail, 77 skipped (no Xvfb, openbox or xdotool).
set -u

GAME_FOLDER=${1:?usage: window_toggle.sh <game folder> <output folder>}
OUT_FOLDER=${2:?usage: window_toggle.sh <game folder> <output folder>}
SHOT="$OUT_FOLDER/window_toggle.png"
EXIT_TIMEOUT=20

. "$(dirname "$0")/xwindow.sh"
require_window_tools
start_game_in_window

# The window is looked up again at every poll: SDL may replace it while it
# changes mode, and a busy machine can show the first one for a moment only.
size_is() {
    local geometry
    window_found && WINDOW=$(cat "$LOG_DIR/window")
    geometry=$(xdotool getwindowgeometry "$WINDOW" 2>/dev/null | sed -n 's/.*Geometry: //p')
    [ "$geometry" = "$1" ]
}
poll 10 size_is 1280x800 || fail "the game did not start full screen: $(xdotool getwindowgeometry "$WINDOW")"
xdotool key alt+Return
poll 10 size_is 960x600 || fail "Alt+Return gave no 960x600 window: $(xdotool getwindowgeometry "$WINDOW")"
if command -v import >/dev/null 2>&1; then
    sleep 0.5
    import -window root "$SHOT" 2>"$LOG_DIR/import.log" || echo "note: no picture taken"
fi
xdotool key alt+Return
poll 10 size_is 1280x800 || fail "a second Alt+Return did not bring full screen back: $(xdotool getwindowgeometry "$WINDOW")"
xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true

xdotool key --clearmodifiers Return
xdotool key --clearmodifiers Down Down Down
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before the quit entry was selected"
xdotool key --clearmodifiers Return

expect_game_ends "$EXIT_TIMEOUT" "the game did not end after quit was selected: did Alt+Return reach it as Return?"
echo "PASS: Alt+Return gave a 960x600 window and full screen again, and reached the game as nothing; picture: $SHOT"
exit 0
