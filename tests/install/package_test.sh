#!/bin/bash
# The Debian package made from the build: its name, its fields (section,
# the libraries found by dpkg-shlibdeps plus the SDL shim and a soundfont)
# and exactly the files of an install under /usr. As root with apt, it is
# then installed, started headless from another folder as `kavrin`, and
# removed, which must take the game away and leave the player's high score.
#
# usage: package_test.sh <build folder> <expected file list> <version>
# exit 0 pass, 1 fail, 77 skipped (dpkg-deb or dpkg-shlibdeps missing).
set -u

BUILD=${1:?usage: package_test.sh <build folder> <list> <version>}
LIST=${2:?}
VERSION=${3:?}

for tool in cpack dpkg-deb dpkg-shlibdeps file readelf; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

WORK=$(mktemp -d /tmp/kavrin-package.XXXXXX)
# Set while this test has the package installed; a run that was cut off
# before it could remove the package is cleaned up by the next run.
MARK=/var/tmp/kavrin-package-test.installed
LOCK=/var/tmp/kavrin-package-test.lock
GAME_PID=""
INSTALLED=0

apt_get() {
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@"
}
cleanup() {
    if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
        kill -KILL "$GAME_PID" 2>/dev/null
        wait "$GAME_PID" 2>/dev/null
    fi
    if [ "$INSTALLED" -eq 1 ]; then
        apt_get remove kavrin >/dev/null 2>&1 || dpkg -r kavrin >/dev/null 2>&1
        rm -f "$MARK"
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

ARCH=$(dpkg --print-architecture)
DEB="$WORK/kavrin_${VERSION}_$ARCH.deb"
if ! cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK" >"$WORK/cpack.log" 2>&1; then
    cat "$WORK/cpack.log"
    echo "FAIL: cpack failed"
    exit 1
fi
if [ ! -f "$DEB" ]; then
    ls "$WORK"
    echo "FAIL: no $DEB"
    exit 1
fi

field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = kavrin ] || fail "the package is called '$(field Package)'"
[ "$(field Version)" = "$VERSION" ] || fail "the package has version '$(field Version)', not $VERSION"
[ "$(field Architecture)" = "$ARCH" ] || fail "the package is for '$(field Architecture)'"
[ "$(field Section)" = games ] || fail "the package's section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "the package has no maintainer"
field Description | grep -q "twenty levels" || fail "the package has no description"
# Depends, one alternative group a line.
field Depends | tr ',' '\n' | sed 's/^ *//; s/ *$//' >"$WORK/depends"
for want in '^libsdl1\.2-compat-shim$' '^timgm6mb-soundfont | fluid-soundfont-gm$' \
    '^libsdl-mixer1\.2 (>= ' '^libc6 (>= '; do
    grep -q -- "$want" "$WORK/depends" || fail "Depends lacks '$want': $(field Depends)"
done
# libsdl1.2debian may come from dpkg-shlibdeps: the shim provides it.

grep -v '^#' "$LIST" | sed 's|^|usr/|' | LC_ALL=C sort >"$WORK/expected"
dpkg-deb --fsys-tarfile "$DEB" | tar -t | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort >"$WORK/packed"
diff -u "$WORK/expected" "$WORK/packed" || fail "the package's files differ from the install (- missing, + not expected)"
dpkg-deb -c "$DEB" | awk '{print $2}' | grep -qv '^root/root$' && fail "files in the package are not root's"
# Stripped as Debian strips programs: no symbols, no .comment naming the
# compilers.
dpkg-deb --fsys-tarfile "$DEB" | tar -xO ./usr/lib/games/kavrin/kavrin >"$WORK/program"
sections=$(readelf -S --wide "$WORK/program" 2>&1)
if ! grep -q '^Section Headers:' <<<"$sections"; then
    fail "the packaged program's sections cannot be read: $sections"
elif grep -qE '] \.(symtab|comment) ' <<<"$sections"; then
    fail "the packaged program keeps its symbols or its .comment section"
fi

# Debian's policy, as lintian reads it (the maintainer's address aside).
if command -v lintian >/dev/null 2>&1; then
    bash "$(dirname "$0")/../../scripts/lint-package" "$DEB" >"$WORK/lintian-bad.txt" ||
        fail "$(cat "$WORK/lintian-bad.txt")"
else
    echo "note: lintian is not installed; the package is not checked against Debian's policy"
fi

if [ "$FAILED" -ne 0 ]; then
    exit 1
fi

# Installing it for real needs root and apt, and no kavrin of someone else's.
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null 2>&1; then
    echo "PASS: the package is right (not installed: this needs root and apt)"
    exit 0
fi
exec 9>"$LOCK"
flock -w 900 9 || { echo "FAIL: another run holds $LOCK"; exit 1; }
if [ -f "$MARK" ] && dpkg-query -W -f='${Status}' kavrin 2>/dev/null | grep -q "install ok installed"; then
    apt_get remove kavrin >/dev/null 2>&1 || dpkg -r kavrin >/dev/null 2>&1
    rm -f "$MARK"
fi
if dpkg-query -W -f='${Status}' kavrin 2>/dev/null | grep -q "install ok installed"; then
    echo "PASS: the package is right (not installed: a kavrin is installed here already)"
    exit 0
fi

touch "$MARK"
INSTALLED=1
if ! apt_get install "$DEB" >"$WORK/apt.log" 2>&1; then
    cat "$WORK/apt.log"
    echo "FAIL: apt-get could not install the package"
    exit 1
fi
[ -x /usr/games/kavrin ] || fail "no /usr/games/kavrin after the install"

# `kavrin` from the path, in a folder of no importance, with a new home.
HOME_DIR="$WORK/home"
RUN="$WORK/elsewhere"
mkdir -p "$HOME_DIR" "$RUN"
(
    cd "$RUN" || exit 1
    exec env -u XDG_DATA_HOME HOME="$HOME_DIR" PATH="/usr/games:$PATH" LC_ALL=C \
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$RUN/audio.raw" kavrin
) >"$RUN/out" 2>"$RUN/err" &
GAME_PID=$!
tries=400
while [ "$tries" -gt 0 ] && kill -0 "$GAME_PID" 2>/dev/null; do
    [ "$(stat -c %s "$RUN/audio.raw" 2>/dev/null || echo 0)" -ge 65536 ] && break
    sleep 0.05
    tries=$((tries - 1))
done
CWD=$(readlink "/proc/$GAME_PID/cwd" 2>/dev/null)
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
FOLDER="$HOME_DIR/.local/share/kavrin"
[ "$STATUS" -eq 0 ] || fail "the installed game ended with status $STATUS: $(cat "$RUN/err")"
[ "$CWD" = "$FOLDER" ] || fail "the installed game ran in '$CWD', not in $FOLDER"
grep -v '^CRITICAL: ' "$RUN/err" | grep -q . && fail "the installed game complained: $(cat "$RUN/err")"
[ "$(readlink "$FOLDER/font2.bmp")" = /usr/share/games/kavrin/font2.bmp ] || fail "the game folder does not link the installed data"

echo 4242 >"$FOLDER/scr"
if ! apt_get remove kavrin >"$WORK/apt.log" 2>&1; then
    cat "$WORK/apt.log"
    fail "apt-get could not remove the package"
else
    INSTALLED=0
    rm -f "$MARK"
fi
[ -e /usr/games/kavrin ] && fail "/usr/games/kavrin is still there after the removal"
[ -e /usr/share/games/kavrin ] && fail "/usr/share/games/kavrin is still there after the removal"
[ "$(cat "$FOLDER/scr" 2>/dev/null)" = 4242 ] || fail "the removal took the player's high score"

[ "$FAILED" -eq 0 ] && echo "PASS: the package installs, plays from the path and goes away cleanly"
exit "$FAILED"
