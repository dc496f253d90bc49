#!/bin/bash
# A staged install (DESTDIR) holds exactly the listed files with the right
# modes, the menu entry and the metainfo pass their validators, the version
# of the build shows in the metainfo and the man page, and the man page
# renders without a warning and names the install's own paths.
#
# usage: install_test.sh <build folder> <expected file list> <app id> <version>
# exit 0 pass, 1 fail, 77 skipped (a validator is not installed).
set -u

BUILD=${1:?usage: install_test.sh <build folder> <list> <app id> <version>}
LIST=${2:?}
APP_ID=${3:?}
VERSION=${4:?}
PREFIX=/usr

for tool in desktop-file-validate appstreamcli man; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

WORK=$(mktemp -d /tmp/kavrin-install.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
FAILED=0
fail() {
    echo "FAIL: $*"
    FAILED=1
}

. "$(dirname "$0")/stage.sh"
stage_install "$BUILD" "$WORK" "$PREFIX"

# Exactly the listed files, nothing outside the prefix.
grep -v '^#' "$LIST" | LC_ALL=C sort >"$WORK/expected"
(cd "$ROOT" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$WORK/installed"
if ! diff -u "$WORK/expected" "$WORK/installed"; then
    fail "the install differs from the list (- missing, + not expected)"
fi
outside=$(cd "$STAGE" && find . ! -type d ! -path "./${PREFIX#/}/*")
[ -z "$outside" ] || fail "files outside the prefix: $outside"

# The program and the launcher run, nothing else does; all is readable.
while read -r file; do
    mode=$(stat -c %a "$ROOT/$file")
    case "$file" in
        games/kavrin | lib/games/kavrin/kavrin) want=755 ;;
        *) want=644 ;;
    esac
    [ "$mode" = "$want" ] || fail "$file has mode $mode, not $want"
done <"$WORK/installed"

if ! head -n 1 "$ROOT/games/kavrin" | grep -qx '#!/bin/sh'; then
    fail "the launcher is not a sh script"
fi
sh -n "$ROOT/games/kavrin" || fail "the launcher does not parse"

DESKTOP="$ROOT/share/applications/$APP_ID.desktop"
METAINFO="$ROOT/share/metainfo/$APP_ID.metainfo.xml"
MAN="$ROOT/share/man/man6/kavrin.6.gz"

desktop-file-validate "$DESKTOP" || fail "desktop-file-validate refuses the menu entry"
grep -qx "Exec=$PREFIX/games/kavrin" "$DESKTOP" || fail "the menu entry does not start $PREFIX/games/kavrin"
grep -qx "Icon=kavrin" "$DESKTOP" || fail "the menu entry does not name the icon"
grep -qx "StartupWMClass=kavrin" "$DESKTOP" || fail "the menu entry does not name the window's class"

appstreamcli validate --no-net "$METAINFO" || fail "appstreamcli refuses the metainfo"
grep -q "<release version=\"$VERSION\"" "$METAINFO" || fail "the metainfo has no release $VERSION"
grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$METAINFO" \
    || fail "the metainfo does not launch $APP_ID.desktop"
for control in keyboard gamepad; do
    grep -q "<control>$control</control>" "$METAINFO" || fail "the metainfo lacks the $control"
done

# -ww inside man: every groff warning goes to stderr.
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$MAN" >"$WORK/man.txt" 2>"$WORK/man.err"
[ -s "$WORK/man.err" ] && fail "man warns: $(cat "$WORK/man.err")"
for text in "Kavrin $VERSION" CONTROLS FILES ENVIRONMENT gamepad "Left Shift" \
    "$PREFIX/share/games/kavrin/" "$PREFIX/lib/games/kavrin/kavrin" XDG_DATA_HOME; do
    grep -qF -- "$text" "$WORK/man.txt" || fail "the man page does not show \"$text\""
done

# Every icon is a PNG of its size (the width and height of the header).
for size in 16 32 48 64 128 256; do
    icon="$ROOT/share/icons/hicolor/${size}x${size}/apps/kavrin.png"
    want=$(printf '%08x%08x' "$size" "$size")
    got=$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')
    [ "$got" = "$want" ] || fail "$icon is not ${size}x$size (header $got)"
done

# Nothing of the tests' own play: the data's "scr" is the starting score.
cmp -s "$ROOT/share/games/kavrin/scr" "$(dirname "$LIST")/../../data/text/scr" \
    || fail "the installed scr is not the starting high score"

[ "$FAILED" -eq 0 ] && echo "PASS: the install holds the listed files and its entries validate"
exit "$FAILED"
