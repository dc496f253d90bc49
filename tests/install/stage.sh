# Sourced by the install and launcher tests: a staged install (DESTDIR) of
# the build, the way a package is made from it.
#
# stage_install BUILD WORK PREFIX installs into WORK/stage and sets STAGE
# (the staging folder), ROOT (the prefix inside it), LAUNCHER and DATA (the
# installed launcher and data folder). A failed install shows its log and
# ends the test with status 1.
stage_install() {
    STAGE="$2/stage"
    ROOT="$STAGE$3"
    if ! DESTDIR="$STAGE" cmake --install "$1" --prefix "$3" >"$2/install.log" 2>&1; then
        cat "$2/install.log"
        echo "FAIL: the install failed"
        exit 1
    fi
    LAUNCHER="$ROOT/games/kavrin"
    DATA="$ROOT/share/games/kavrin"
}
