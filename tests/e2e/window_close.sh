#!/bin/bash
# The window carries the game's own icon and the class the menu entry's
# StartupWMClass names (so docks group them), and the pointer is free in the
# window: after Alt+Return a click on the
# window's close button (drawn by the window manager, so only a pointer the
# game does not hold can reach it) ends the game with status 0, as the
# window manager's own close does.
#
# usage: window_close.sh <game folder>
# exit 0 pass, 1 fail, 77 skipped (no Xvfb, openbox, xdotool, xprop or xwininfo).
set -u

GAME_FOLDER=${1:?usage: window_close.sh <game folder>}
EXIT_TIMEOUT=20

. "$(dirname "$0")/xwindow.sh"
require_window_tools
for tool in xprop xwininfo; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
start_game_in_window

# _NET_WM_ICON holds width, height, then the pixels as ARGB numbers: a
# 32 x 32 icon with see-through corners and some opaque pixels of the hero.
# The window is looked up again at every try: SDL may replace the first one
# while it sets the mode, and a slower build still shows that one here.
icon_set() {
    window_found || return 1
    WINDOW=$(cat "$LOG_DIR/window")
    icon=$(xprop -id "$WINDOW" -notype 32c _NET_WM_ICON 2>/dev/null | sed 's/^[^=]*= //; s/,//g')
    read -r -a words <<<"$icon"
    [ "${words[0]:-}" = 32 ] && [ "${words[1]:-}" = 32 ]
}
icon=""
poll 10 icon_set || fail "the window has no 32 x 32 icon: ${icon:0:60}"
[ "${words[2]:-}" = 0 ] || fail "the icon's corner is not see-through: ${words[2]:-none}"
opaque=0
for word in "${words[@]:2}"; do
    [ $((word >> 24 & 255)) -eq 255 ] && opaque=$((opaque + 1))
done
[ "$opaque" -gt 50 ] || fail "the icon has $opaque opaque pixels: not the hero"
xprop -id "$WINDOW" WM_CLASS | grep -q '"kavrin"' || fail "the window's class is not kavrin: $(xprop -id "$WINDOW" WM_CLASS)"

size_is() {
    local geometry
    geometry=$(xdotool getwindowgeometry "$WINDOW" 2>/dev/null | sed -n 's/.*Geometry: //p')
    [ "$geometry" = "$1" ]
}
poll 10 size_is 1280x800 || fail "the game did not start full screen"
xdotool key alt+Return
poll 10 size_is 960x600 || fail "Alt+Return gave no 960x600 window: $(xdotool getwindowgeometry "$WINDOW")"
frame_known() { xprop -id "$WINDOW" _NET_FRAME_EXTENTS 2>/dev/null | grep -q " = "; }
poll 10 frame_known || fail "the window manager gave the window no frame"

# The close button is the right-most in openbox's title bar: half a title
# bar's height in from the frame's right edge, in the middle of the bar.
read -r left right top bottom < <(xprop -id "$WINDOW" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
# (xwininfo, since xdotool counts the title bar twice in the position.)
info=$(xwininfo -id "$WINDOW")
X=$(echo "$info" | sed -n "s/.*Absolute upper-left X: *//p")
Y=$(echo "$info" | sed -n "s/.*Absolute upper-left Y: *//p")
WIDTH=$(echo "$info" | sed -n "s/.*Width: *//p")
CLOSE_X=$((X + WIDTH + right - top / 2))
CLOSE_Y=$((Y - top / 2))
sleep 0.5
xdotool mousemove "$CLOSE_X" "$CLOSE_Y" click 1
expect_game_ends "$EXIT_TIMEOUT" "a click on the window's close button at $CLOSE_X,$CLOSE_Y did not end the game: is the pointer still held?"
echo "PASS: the window has the game's icon and class; after Alt+Return a click on the window's close button ended the game"
exit 0
