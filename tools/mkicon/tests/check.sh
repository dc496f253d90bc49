#!/bin/bash
# mkicon against ImageMagick: the 32 px icon is the picture centred on a
# transparent square with white see-through, the larger whole-multiple icons
# are exactly that icon with every pixel made a square block and are stored
# compressed, a picture of noise (few repeats for the compressor to find)
# comes out exact too, and broken requests fail with a message and leave no
# file behind.
#
# usage: check.sh <mkicon> <picture.bmp> <work folder>
# exit 0 pass, 1 fail, 77 skipped (no ImageMagick).
set -u
MKICON=${1:?usage: check.sh <mkicon> <picture.bmp> <work folder>}
PICTURE=${2:?}
WORK=${3:?}
# KAVRIN_RUN (an emulator, when mkicon was built for another processor) starts it.

for tool in convert compare identify; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
rm -rf "$WORK"
mkdir -p "$WORK"
FAILED=0
fail() {
    echo "FAIL: $*"
    FAILED=1
}

# Transparent pixels may keep any colour; laid on magenta they compare.
differ() {
    convert "$1" -background magenta -flatten "$WORK/a.png" &&
        convert "$2" -background magenta -flatten "$WORK/b.png" || return 0
    [ "$(compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1)" != "0" ]
}

for size in 16 32 48 64 128 256; do
    ${KAVRIN_RUN:-} "$MKICON" "$PICTURE" 32 "$size" "$WORK/$size.png" || fail "mkicon failed for $size"
    got=$(identify -format '%wx%h %[channels]' "$WORK/$size.png" 2>&1)
    case "$got" in
        "${size}x$size srgba"*) ;;
        *) fail "the $size icon is $got" ;;
    esac
done

convert "$PICTURE" -alpha set -transparent white -background none -gravity center -extent 32x32 "$WORK/expected32.png"
differ "$WORK/expected32.png" "$WORK/32.png" && fail "the 32 px icon is not the picture on a transparent square"
corner=$(convert "$WORK/32.png" -format '%[fx:p{0,0}.a]' info:)
[ "$corner" = "0" ] || fail "the corner of the icon is not transparent ($corner)"

for size in 64 128 256; do
    convert "$WORK/32.png" -filter point -sample "${size}x$size" "$WORK/expected$size.png"
    differ "$WORK/expected$size.png" "$WORK/$size.png" && fail "the $size px icon is not the 32 px one in square blocks"
done

# Scaled pixel art packs small: the 256 px icon is 262,144 bytes of pixels.
bytes=$(stat -c %s "$WORK/256.png")
[ "$bytes" -lt 8192 ] || fail "the 256 px icon takes $bytes bytes: it is not compressed"

convert -size 32x32 xc: -seed 7 +noise Random -type TrueColor "BMP3:$WORK/noise.bmp"
${KAVRIN_RUN:-} "$MKICON" "$WORK/noise.bmp" 32 96 "$WORK/noise.png" || fail "mkicon failed for the noise"
convert "$WORK/noise.bmp" -alpha set -transparent white -filter point -sample 96x96 "$WORK/expected-noise.png"
differ "$WORK/expected-noise.png" "$WORK/noise.png" && fail "the noise icon is not the noise picture in square blocks"

# Broken requests: exit 1, a message, no icon.
refuse() {
    local what=$1
    shift
    rm -f "$WORK/bad.png"
    ${KAVRIN_RUN:-} "$MKICON" "$@" "$WORK/bad.png" 2>"$WORK/err.txt"
    local rc=$?
    [ "$rc" -eq 1 ] || fail "$what: exit status $rc, not 1"
    grep -q '^mkicon: ' "$WORK/err.txt" || fail "$what: no message"
    [ ! -e "$WORK/bad.png" ] && [ ! -e "$WORK/bad.png.part" ] || fail "$what: a file was left"
}
refuse "a missing picture" "$WORK/none.bmp" 32 32
printf 'BM not a picture' >"$WORK/broken.bmp"
refuse "a broken picture" "$WORK/broken.bmp" 32 32
refuse "a canvas smaller than the picture" "$PICTURE" 16 32
refuse "a size of 0" "$PICTURE" 32 0
refuse "a size that is no number" "$PICTURE" 32 12x
refuse "a huge size" "$PICTURE" 32 100000

[ "$FAILED" -eq 0 ] && echo "PASS: the icons are the picture in sharp pixels"
exit "$FAILED"
