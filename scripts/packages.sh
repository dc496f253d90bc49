# Installs the Debian packages named in the arguments that are not yet
# installed, with apt-get (through sudo when not root). Sourced by the
# run and test commands.
install_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    # Wait for another apt run to finish rather than fail on its lock.
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
}

# What building and running the game needs: the compiler, SDL 1.2 (the
# maintained compat library) with SDL_mixer, and a General MIDI soundfont so
# the music is heard. SDL_mixer asks for "an SDL 1.2"; naming the compat shim
# makes sure it gets the same one as the game, not the classic library.
GAME_PACKAGES=(g++ cmake make pkg-config libsdl1.2-compat-dev libsdl1.2-compat-shim libsdl-mixer1.2-dev timgm6mb-soundfont)
# What the tests need on top: GoogleTest, sox to measure captured sound, and
# a virtual X display with a window manager for the tests of the real window.
TEST_PACKAGES=(libgtest-dev sox xvfb openbox x11-utils xdotool imagemagick valgrind)
# clang-format checks that the code keeps the tree's layout (scripts/format).
TEST_PACKAGES+=(clang-format)
# What the fuzz targets need: clang, and its runtime libraries with libFuzzer
# and the sanitizers.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# What the browser build needs: emscripten with binaryen for the game, and
# the fluidsynth program and the Ogg Vorbis encoder to render the music.
WEB_PACKAGES=(emscripten binaryen fluidsynth vorbis-tools)
# What its checks need: Chromium driven headless through Selenium.
WEB_TEST_PACKAGES=(chromium chromium-driver python3-selenium)
# What making the Debian package needs: dpkg-shlibdeps (in dpkg-dev), which
# asks file what the program is.
PACKAGE_PACKAGES=(dpkg-dev file)
# What checks the package against Debian's policy.
LINT_PACKAGES=(lintian)
# The install's checks: the validators of the menu entry and the metainfo,
# man to render the manual page, and the package's tools.
TEST_PACKAGES+=(desktop-file-utils appstream man-db "${PACKAGE_PACKAGES[@]}" "${LINT_PACKAGES[@]}")

# SDL_mixer only finds a soundfont by itself inside Mix_Init, which the game
# does not call; point it at one.
export_soundfont() {
    if [ -z "${SDL_SOUNDFONTS:-}" ]; then
        for f in /usr/share/sounds/sf2/TimGM6mb.sf2 /usr/share/sounds/sf2/default-GM.sf2 /usr/share/sounds/sf2/FluidR3_GM.sf2; do
            if [ -f "$f" ]; then export SDL_SOUNDFONTS="$f"; break; fi
        done
    fi
}
