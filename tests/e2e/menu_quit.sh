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

. "$(dirname "$0")/xwindow.sh"
require_window_tools
start_game_in_window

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

expect_game_ends "$EXIT_TIMEOUT" "the game did not end within $EXIT_TIMEOUT s after quit was selected"
echo "PASS: quit from the menu ended the game with status 0; picture: $SHOT"
exit 0
