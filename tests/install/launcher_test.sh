#!/bin/bash
# The launcher of a staged install, run headless: it makes the player's
# game folder of links and their own "scr", the game starts there with no
# missing-file message and the launcher's settings, a second start keeps the
# player's score and mends the links, and nothing under the install is
# written. A home where the folder cannot be made or written in gives one
# clear line and the game still starts, from a temporary folder of links
# that goes with it, never from the install itself. Links into the install
# that a newer version left dangling are pruned, and a start with everything
# in place runs no program but the one that finds the install.
#
# The game is started with the dummy video driver and the disk audio driver:
# the sound file appears once everything up to the sounds is loaded, and
# SIGTERM reaches the game as a quit event, which ends it with status 0.
#
# usage: launcher_test.sh <build folder>
# exit 0 pass, 1 fail.
set -u

BUILD=${1:?usage: launcher_test.sh <build folder>}
PREFIX=/usr

WORK=$(mktemp -d /tmp/kavrin-launcher.XXXXXX)
GAME_PID=""
cleanup() {
    # Only the game this script started, by its id.
    if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
        kill -KILL "$GAME_PID" 2>/dev/null
        wait "$GAME_PID" 2>/dev/null
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

FAILED=0
fail() {
    echo "FAIL: $*"
    FAILED=1
}

. "$(dirname "$0")/stage.sh"
stage_install "$BUILD" "$WORK" "$PREFIX"
DATA=$(cd -P "$DATA" && pwd)

snapshot() { (cd "$STAGE" && find . -printf '%p %y %s %m %T@\n' | LC_ALL=C sort); }
snapshot >"$WORK/before"

FONT=""
for f in /usr/share/sounds/sf2/TimGM6mb.sf2 /usr/share/sounds/sf2/default-GM.sf2 /usr/share/sounds/sf2/FluidR3_GM.sf2; do
    if [ -f "$f" ]; then FONT=$f; break; fi
done

# start_game NAME [VAR=value...]: the launcher in the background, from a
# folder of its own, with none of the launcher's settings inherited; run by
# the command in AS (e.g. as another user) when that is set.
AS=()
start_game() {
    RUN="$WORK/run-$1"
    shift
    mkdir -p "$RUN"
    chmod 777 "$RUN"
    (
        cd "$RUN" || exit 1
        exec ${AS[@]+"${AS[@]}"} env -u XDG_DATA_HOME -u SDL_SOUNDFONTS -u SDL12COMPAT_SCALE_METHOD -u SDL12COMPAT_SYNC_TO_VBLANK \
            LC_ALL=C SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$RUN/audio.raw" "$@" "$LAUNCHER"
    ) >"$RUN/out" 2>"$RUN/err" &
    GAME_PID=$!
}

# Waits for the game to have its sound going (a few blocks written), notes
# its working folder and environment, and quits it; STATUS is its status.
run_game() {
    start_game "$@"
    local tries=400 size
    while [ "$tries" -gt 0 ] && kill -0 "$GAME_PID" 2>/dev/null; do
        size=$(stat -c %s "$RUN/audio.raw" 2>/dev/null || echo 0)
        [ "$size" -ge 65536 ] && break
        sleep 0.05
        tries=$((tries - 1))
    done
    CWD=$(readlink "/proc/$GAME_PID/cwd" 2>/dev/null)
    tr '\0' '\n' <"/proc/$GAME_PID/environ" >"$RUN/environ" 2>/dev/null
    kill -TERM "$GAME_PID" 2>/dev/null
    tries=200
    while [ "$tries" -gt 0 ] && kill -0 "$GAME_PID" 2>/dev/null; do
        sleep 0.05
        tries=$((tries - 1))
    done
    kill -KILL "$GAME_PID" 2>/dev/null
    wait "$GAME_PID"
    STATUS=$?
    GAME_PID=""
    # The disk audio driver announces itself; anything else is news.
    grep -v '^CRITICAL: ' "$RUN/err" >"$RUN/messages"
}

# The game ran to its quit with nothing to complain about.
expect_clean_start() {
    local what=$1
    [ "$STATUS" -eq 0 ] || fail "$what: the game ended with status $STATUS"
    [ -s "$RUN/audio.raw" ] || fail "$what: the game never got to its sound"
    [ -s "$RUN/messages" ] && fail "$what: messages on stderr: $(cat "$RUN/messages")"
    grep -q . "$RUN/out" && fail "$what: messages on stdout: $(cat "$RUN/out")"
}

expect_env() {
    local what=$1 want=$2
    grep -qx -- "$want" "$RUN/environ" || fail "$what: the game's environment lacks $want"
}

# Every installed file but scr is linked, scr is the player's own file.
expect_folder() {
    local what=$1 folder=$2 file name
    for file in "$DATA"/*; do
        name=${file##*/}
        [ "$name" = scr ] && continue
        [ "$(readlink "$folder/$name")" = "$file" ] || fail "$what: $folder/$name is not a link to $file"
    done
    if [ -L "$folder/scr" ] || [ ! -f "$folder/scr" ] || [ ! -w "$folder/scr" ]; then
        fail "$what: $folder/scr is not a writable file of the player's"
    fi
}

# 1. The first start makes the folder and plays there.
HOME1="$WORK/home"
mkdir -p "$HOME1"
FOLDER="$HOME1/.local/share/kavrin"
run_game first HOME="$HOME1"
expect_clean_start "first start"
[ "$CWD" = "$FOLDER" ] || fail "first start: the game ran in '$CWD', not in $FOLDER"
expect_folder "first start" "$FOLDER"
cmp -s "$FOLDER/scr" "$DATA/scr" || fail "first start: scr is not the starting high score"
expect_env "first start" SDL12COMPAT_SCALE_METHOD=nearest
expect_env "first start" SDL12COMPAT_SYNC_TO_VBLANK=0
[ -n "$FONT" ] && expect_env "first start" "SDL_SOUNDFONTS=$FONT"

# 2. A second start keeps the player's score and their own files, mends a
# link that points elsewhere, brings back a missing one, removes links to
# files the install no longer has, and leaves what the player set alone.
echo 98765 >"$FOLDER/scr"
ln -sfn /nowhere/1.bmp "$FOLDER/1.bmp"
ln -sfn "$DATA/dropped.bmp" "$FOLDER/dropped.bmp"
ln -sfn "$DATA/.dropped" "$FOLDER/.dropped"
ln -sfn /nowhere/mine "$FOLDER/mine"
ln -sfn "$DATA/1.bmp" "$FOLDER/also-1.bmp"
rm -f "$FOLDER/2.bmp"
rm -f "$FOLDER/instructions.txt"
echo "my own page" >"$FOLDER/instructions.txt"
run_game second HOME="$HOME1" SDL12COMPAT_SCALE_METHOD=linear SDL12COMPAT_SYNC_TO_VBLANK=1 SDL_SOUNDFONTS=/my/font.sf2
[ "$STATUS" -eq 0 ] || fail "second start: the game ended with status $STATUS"
[ "$(cat "$FOLDER/scr")" = 98765 ] || fail "second start: the player's high score was replaced: $(cat "$FOLDER/scr")"
[ "$(readlink "$FOLDER/1.bmp")" = "$DATA/1.bmp" ] || fail "second start: the stray link was not mended"
[ "$(readlink "$FOLDER/2.bmp")" = "$DATA/2.bmp" ] || fail "second start: the missing link was not made again"
[ "$(cat "$FOLDER/instructions.txt")" = "my own page" ] || fail "second start: the player's own file was replaced"
[ -L "$FOLDER/dropped.bmp" ] && fail "second start: a link to a file the install no longer has was kept"
[ -L "$FOLDER/.dropped" ] && fail "second start: a hidden link to a file the install no longer has was kept"
[ "$(readlink "$FOLDER/mine")" = /nowhere/mine ] || fail "second start: the player's own link outside the install was removed"
[ "$(readlink "$FOLDER/also-1.bmp")" = "$DATA/1.bmp" ] || fail "second start: a link that still resolves was removed"
rm -f "$FOLDER/mine" "$FOLDER/also-1.bmp"
expect_env "second start" SDL12COMPAT_SCALE_METHOD=linear
expect_env "second start" SDL12COMPAT_SYNC_TO_VBLANK=1
expect_env "second start" SDL_SOUNDFONTS=/my/font.sf2

# 3. XDG_DATA_HOME moves the folder; a relative one does not count.
run_game xdg HOME="$HOME1" XDG_DATA_HOME="$WORK/xdg"
expect_clean_start "XDG_DATA_HOME"
[ "$CWD" = "$WORK/xdg/kavrin" ] || fail "XDG_DATA_HOME: the game ran in '$CWD'"
expect_folder "XDG_DATA_HOME" "$WORK/xdg/kavrin"
run_game relative HOME="$WORK/home3" XDG_DATA_HOME=relative/path
expect_clean_start "relative XDG_DATA_HOME"
[ "$CWD" = "$WORK/home3/.local/share/kavrin" ] || fail "relative XDG_DATA_HOME: the game ran in '$CWD'"

# 4. A home under a plain file: no folder can be made (even for root). The
# path holds a backslash-c, which an echo would take as the end of the line.
# The game plays in a temporary folder of links, not in the install, which
# root could write its score into; the folder goes when the game ends.
PLAIN="$WORK/pl\cain"
echo "not a folder" >"$PLAIN"
# expect_fallback WHAT MESSAGE: the game started, away from the install and
# the player's folder, from a temporary folder that is gone afterwards.
expect_fallback() {
    local what=$1 want=$2
    [ "$STATUS" -eq 0 ] || fail "$what: the game ended with status $STATUS: $(cat "$RUN/messages")"
    [ -s "$RUN/audio.raw" ] || fail "$what: the game did not start"
    case "$CWD" in
        "$STAGE"*|"$WORK/home"*|"") fail "$what: the game ran in '$CWD'" ;;
        *) [ -e "$CWD" ] && fail "$what: the temporary folder $CWD was left behind" ;;
    esac
    [ "$(cat "$RUN/messages")" = "$want" ] || fail "$what: the message is '$(cat "$RUN/messages")', not '$want'"
}
run_game unwritable HOME="$PLAIN/home"
expect_fallback "home under a file" \
    "kavrin: cannot make the game folder $PLAIN/home/.local/share/kavrin (Not a directory); playing from $DATA, the high score is not saved"
run_game nohome HOME=
expect_fallback "no home" \
    "kavrin: cannot make the game folder (neither HOME nor XDG_DATA_HOME is set); playing from $DATA, the high score is not saved"

# 5. A game folder that is there but not the player's to write in is no
# place to play either. Root writes anywhere, so there the player is
# "nobody".
HOME5="$WORK/home5"
mkdir -p "$HOME5/.local/share/kavrin"
chmod 555 "$HOME5/.local/share/kavrin"
if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$WORK"
    AS=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
fi
run_game readonly HOME="$HOME5"
AS=()
expect_fallback "folder not writable" \
    "kavrin: cannot write in the game folder $HOME5/.local/share/kavrin; playing from $DATA, the high score is not saved"
[ -z "$(ls -A "$HOME5/.local/share/kavrin")" ] || fail "folder not writable: something was made in it"

# 6. A start with the player's folder in place runs one program before the
# game (the one that finds where the launcher lies), not one per file: the
# launcher's programs are counted through stand-ins first on PATH.
COUNTED="$WORK/counted"
mkdir -p "$COUNTED"
for tool in readlink ln rm cp chmod mkdir mktemp dirname; do
    real=$(command -v "$tool")
    printf '#!/bin/sh\necho %s >>"%s/calls"\nexec %s "$@"\n' "$tool" "$WORK" "$real" >"$COUNTED/$tool"
    chmod +x "$COUNTED/$tool"
done
rm -f "$WORK/calls"
run_game counted HOME="$HOME1" PATH="$COUNTED:$PATH"
expect_clean_start "counted start"
calls=$(tr '\n' ' ' <"$WORK/calls" 2>/dev/null)
[ "$calls" = "readlink " ] || fail "counted start: the launcher ran '$calls' before the game"

# 7. Nothing under the install changed.
snapshot >"$WORK/after"
diff -u "$WORK/before" "$WORK/after" >"$WORK/diff" || fail "the install was written to: $(cat "$WORK/diff")"

[ "$FAILED" -eq 0 ] && echo "PASS: the launcher plays in the player's own folder"
exit "$FAILED"
