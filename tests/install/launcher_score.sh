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

. "$(dirname "$0")/../e2e/xwindow.sh"
require_window_tools

WORK=$(mktemp -d /tmp/kavrin-score.XXXXXX)
LOG_DIR=$WORK

. "$(dirname "$0")/stage.sh"
stage_install "$BUILD" "$WORK" "$PREFIX"
cp "$DATA/scr" "$WORK/installed-scr"

HOME_DIR="$WORK/home"
FOLDER="$HOME_DIR/.local/share/kavrin"
mkdir -p "$FOLDER"
SEED=-99999999
echo "$SEED" >"$FOLDER/scr"

start_x

mkdir -p "$WORK/elsewhere"
(
    cd "$WORK/elsewhere" || exit 1
    exec env -u XDG_DATA_HOME HOME="$HOME_DIR" SDL_AUDIODRIVER=dummy "$LAUNCHER"
) >"$WORK/game.log" 2>&1 &
GAME_PID=$!

wait_for_game_window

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
expect_game_ends 20 "the game did not end"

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
