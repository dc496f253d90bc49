#include "platform/blit8.h"
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Images larger than this are outside what the game loads; their sizes
// would only overflow the arithmetic below.
const int LARGEST_SIDE = 16384;

#if defined(__SSE2__)

// A masked store is idempotent: drawing the same span twice leaves what
// drawing it once left, because the source is 0 wherever the mask is.
// Spans that are not a multiple of 16 bytes wide are therefore drawn with
// a last vector that overlaps the one before it, never touching a byte
// outside the span.
struct Masked {
    static void put16(uint8_t* d, const uint8_t* s, const uint8_t* m)
    {
        __m128i dv = _mm_loadu_si128((const __m128i*)d);
        __m128i sv = _mm_loadu_si128((const __m128i*)s);
        __m128i mv = _mm_loadu_si128((const __m128i*)m);
        _mm_storeu_si128((__m128i*)d, _mm_or_si128(_mm_andnot_si128(mv, dv), sv));
    }
    static void put8(uint8_t* d, const uint8_t* s, const uint8_t* m)
    {
        uint64_t dv, sv, mv;
        memcpy(&dv, d, 8);
        memcpy(&sv, s, 8);
        memcpy(&mv, m, 8);
        dv = (dv & ~mv) | sv;
        memcpy(d, &dv, 8);
    }
    static void put4(uint8_t* d, const uint8_t* s, const uint8_t* m)
    {
        uint32_t dv, sv, mv;
        memcpy(&dv, d, 4);
        memcpy(&sv, s, 4);
        memcpy(&mv, m, 4);
        dv = (dv & ~mv) | sv;
        memcpy(d, &dv, 4);
    }
    static void put1(uint8_t* d, const uint8_t* s, const uint8_t* m) { *d = (uint8_t)((*d & ~*m) | *s); }
};

// An image without a transparent pixel is copied.
struct Opaque {
    static void put16(uint8_t* d, const uint8_t* s, const uint8_t*)
    {
        _mm_storeu_si128((__m128i*)d, _mm_loadu_si128((const __m128i*)s));
    }
    static void put8(uint8_t* d, const uint8_t* s, const uint8_t*) { memcpy(d, s, 8); }
    static void put4(uint8_t* d, const uint8_t* s, const uint8_t*) { memcpy(d, s, 4); }
    static void put1(uint8_t* d, const uint8_t* s, const uint8_t*) { *d = *s; }
};

// The mask lies a fixed distance after the source (maskAt), so a row needs
// one source pointer. Rows of exactly 16 bytes (the tiles, the hero) get a
// loop of their own.
template <typename Put>
void drawRows(uint8_t* d, int pitch, const uint8_t* s, ptrdiff_t maskAt, int stride, int n, int rows)
{
    if (n == 16) {
        do {
            Put::put16(d, s, s + maskAt);
            d += pitch;
            s += stride;
        } while (--rows);
    } else if (n > 16) {
        int last = n - 16;
        do {
            for (int i = 0; i < last; i += 16) Put::put16(d + i, s + i, s + maskAt + i);
            Put::put16(d + last, s + last, s + maskAt + last);
            d += pitch;
            s += stride;
        } while (--rows);
    } else if (n >= 8) {
        int last = n - 8;
        do {
            Put::put8(d, s, s + maskAt);
            Put::put8(d + last, s + last, s + maskAt + last);
            d += pitch;
            s += stride;
        } while (--rows);
    } else if (n >= 4) {
        int last = n - 4;
        do {
            Put::put4(d, s, s + maskAt);
            Put::put4(d + last, s + last, s + maskAt + last);
            d += pitch;
            s += stride;
        } while (--rows);
    } else {
        do {
            for (int i = 0; i < n; i++) Put::put1(d + i, s + i, s + maskAt + i);
            d += pitch;
            s += stride;
        } while (--rows);
    }
}

void drawSpan(const Blit8Image& image, int sx, int sy, int n, int rows, uint8_t* d, const Blit8Target& target)
{
    const uint8_t* s = image.source[0] + (size_t)sy * image.stride + sx;
    ptrdiff_t maskAt = image.mask[0] - image.source[0];
    if (image.opaque)
        drawRows<Opaque>(d, target.pitch, s, maskAt, image.stride, n, rows);
    else
        drawRows<Masked>(d, target.pitch, s, maskAt, image.stride, n, rows);
}

int strideFor(int w) { return w; }
int shiftOffset(int) { return 0; }
size_t byteAt(int o) { return (size_t)o; }
const size_t MASK_OFFSET = 0;

// memset is counted worse for a whole screen: the C library switches to a
// string instruction that counts once per byte.
void fillBytes(uint8_t* d, size_t n, uint8_t colour)
{
    __m128i v = _mm_set1_epi8((char)colour);
    for (; n >= 128; n -= 128, d += 128) {
        _mm_storeu_si128((__m128i*)d, v);
        _mm_storeu_si128((__m128i*)(d + 16), v);
        _mm_storeu_si128((__m128i*)(d + 32), v);
        _mm_storeu_si128((__m128i*)(d + 48), v);
        _mm_storeu_si128((__m128i*)(d + 64), v);
        _mm_storeu_si128((__m128i*)(d + 80), v);
        _mm_storeu_si128((__m128i*)(d + 96), v);
        _mm_storeu_si128((__m128i*)(d + 112), v);
    }
    for (; n >= 16; n -= 16, d += 16) _mm_storeu_si128((__m128i*)d, v);
    memset(d, colour, n);
}

#else

typedef uint32_t __attribute__((may_alias)) Word;

// Here a prepared row holds its source and mask words in pairs (source word,
// then its mask word), so one multiple load fetches both. The byte at
// offset o of a row's pixels is at 8 * (o / 4) + o % 4, its mask 4 bytes on.
void putByte(uint8_t* d, const uint8_t* row, int o)
{
    const uint8_t* at = row + 8 * (o >> 2) + (o & 3);
    *d = (uint8_t)((*d & ~at[4]) | at[0]);
}

#if defined(__arm__)

// The rows of whole aligned words, in ARM code whatever the compiler's
// default (armhf builds Thumb), because the point is the multiple loads and
// stores: a group of two or three words takes one load of its source and
// mask pairs, one load and one store of the target's words (the third word
// of a group has its own where registers run short), and two operations a
// word. Rows of 4 and 5 words (a 16-pixel tile or the hero, aligned or not)
// have loops of their own without a count per group.
//   blit8WordRows(target, pairs, rows, words, pitch, stride)
// ARMv4T's ldm into pc does not switch back to Thumb, hence the bx.
extern "C" void blit8WordRows(uint8_t* d, const uint8_t* pairs, int rows, int words, int pitch, int stride);
#if defined(__thumb__)
#define BLIT8_BACK_TO_COMPILERS_MODE ".thumb\n"
#else
#define BLIT8_BACK_TO_COMPILERS_MODE ".arm\n"
#endif
// Its own section, so that a Thumb caller's branch to it is the linker's to
// make (with the switch of mode), never resolved within the section.
// clang-format off
__asm__(
    ".pushsection .text.blit8WordRows,\"ax\",%progbits\n"
    ".arm\n"
    ".syntax unified\n"
    ".align 2\n"
    ".type blit8WordRows, %function\n"
    "blit8WordRows:\n"
    "    stmfd sp!, {r4-r11, lr}\n"
    "    ldr r10, [sp, #36]\n"
    "    ldr r11, [sp, #40]\n"
    "    sub r10, r10, r3, lsl #2\n"   // pitch less the row's bytes
    "    sub r11, r11, r3, lsl #3\n"   // stride less the row's pairs
    "    cmp r2, #0\n"
    "    ble 9f\n"
    "    cmp r3, #5\n"
    "    beq 5f\n"
    "    cmp r3, #4\n"
    "    beq 4f\n"
    // Any width: groups of three, then two, then one.
    "1:  mov r12, r3\n"
    "2:  subs r12, r12, #3\n"
    "    blt 3f\n"
    "    ldmia r1!, {r4-r9}\n"
    "    ldmia r0, {r3, lr}\n"
    "    bic r3, r3, r5\n"
    "    orr r3, r3, r4\n"
    "    bic lr, lr, r7\n"
    "    orr lr, lr, r6\n"
    "    stmia r0!, {r3, lr}\n"
    "    ldr r3, [r0]\n"
    "    bic r3, r3, r9\n"
    "    orr r3, r3, r8\n"
    "    str r3, [r0], #4\n"
    "    b 2b\n"
    "3:  adds r12, r12, #3\n"
    "    beq 8f\n"
    "    cmp r12, #2\n"
    "    ldmia r1!, {r4, r5}\n"
    "    ldr r3, [r0]\n"
    "    bic r3, r3, r5\n"
    "    orr r3, r3, r4\n"
    "    str r3, [r0], #4\n"
    "    bne 8f\n"
    "    ldmia r1!, {r4, r5}\n"
    "    ldr r3, [r0]\n"
    "    bic r3, r3, r5\n"
    "    orr r3, r3, r4\n"
    "    str r3, [r0], #4\n"
    "8:  add r0, r0, r10\n"
    "    add r1, r1, r11\n"
    // The row's word count, back from the adjustments.
    "    ldr r3, [sp, #36]\n"
    "    sub r3, r3, r10\n"
    "    mov r3, r3, lsr #2\n"
    "    subs r2, r2, #1\n"
    "    bne 1b\n"
    "    b 9f\n"
    // Four words: two pairs of pairs.
    "4:  ldmia r1!, {r4-r7}\n"
    "    ldmia r0, {r8, r9}\n"
    "    bic r8, r8, r5\n"
    "    orr r8, r8, r4\n"
    "    bic r9, r9, r7\n"
    "    orr r9, r9, r6\n"
    "    stmia r0!, {r8, r9}\n"
    "    ldmia r1!, {r4-r7}\n"
    "    ldmia r0, {r8, r9}\n"
    "    bic r8, r8, r5\n"
    "    orr r8, r8, r4\n"
    "    bic r9, r9, r7\n"
    "    orr r9, r9, r6\n"
    "    stmia r0!, {r8, r9}\n"
    "    add r0, r0, r10\n"
    "    add r1, r1, r11\n"
    "    subs r2, r2, #1\n"
    "    bne 4b\n"
    "    b 9f\n"
    // Five words: three, then two.
    "5:  ldmia r1!, {r4-r9}\n"
    "    ldmia r0, {r3, r12, lr}\n"
    "    bic r3, r3, r5\n"
    "    orr r3, r3, r4\n"
    "    bic r12, r12, r7\n"
    "    orr r12, r12, r6\n"
    "    bic lr, lr, r9\n"
    "    orr lr, lr, r8\n"
    "    stmia r0!, {r3, r12, lr}\n"
    "    ldmia r1!, {r4-r7}\n"
    "    ldmia r0, {r8, r9}\n"
    "    bic r8, r8, r5\n"
    "    orr r8, r8, r4\n"
    "    bic r9, r9, r7\n"
    "    orr r9, r9, r6\n"
    "    stmia r0!, {r8, r9}\n"
    "    add r0, r0, r10\n"
    "    add r1, r1, r11\n"
    "    subs r2, r2, #1\n"
    "    bne 5b\n"
    "9:  ldmfd sp!, {r4-r11, lr}\n"
    "    bx lr\n"
    ".size blit8WordRows, .-blit8WordRows\n"
    ".popsection\n"
    BLIT8_BACK_TO_COMPILERS_MODE);
// clang-format on

inline void wordRows(uint8_t* d, const uint8_t* pairs, int rows, int words, int pitch, int stride)
{
    blit8WordRows(d, pairs, rows, words, pitch, stride);
}

#else

// Whole aligned words, two at a time: four words of pairs and two of the
// target loaded together.
inline void putWords(Word* d, const Word* p, int words)
{
    for (; words >= 2; words -= 2, d += 2, p += 4) {
        Word s0 = p[0], m0 = p[1], s1 = p[2], m1 = p[3];
        Word d0 = d[0], d1 = d[1];
        d[0] = (d0 & ~m0) | s0;
        d[1] = (d1 & ~m1) | s1;
    }
    if (words) *d = (*d & ~p[1]) | p[0];
}

inline void wordRows(uint8_t* d, const uint8_t* pairs, int rows, int words, int pitch, int stride)
{
    for (; rows > 0; rows--, d += pitch, pairs += stride) putWords((Word*)d, (const Word*)pairs, words);
}

#endif

// An edge the clip cuts inside a word: the bytes up to the first whole
// word and after the last are drawn one by one.
__attribute__((noinline)) void drawCutSpan(const uint8_t* row, int stride, int o, int sx, int n, int rows, uint8_t* d,
                                           int pitch, bool reachesRightEdge)
{
    int misalign = (int)((uintptr_t)d & 3);
    int head = 0;
    if (misalign) {
        if (sx == 0) {
            d -= misalign;
            o -= misalign;
            n += misalign;
        } else {
            head = 4 - misalign < n ? 4 - misalign : n;
        }
    }
    int words = (n - head) >> 2, tail = (n - head) & 3;
    if (tail && reachesRightEdge) {
        words++;
        tail = 0;
    }
    int wordsAt = o + head, tailAt = wordsAt + 4 * words;
    for (; rows > 0; rows--, d += pitch, row += stride) {
        for (int i = 0; i < head; i++) putByte(d + i, row, o + i);
        wordRows(d + head, row + 2 * wordsAt, 1, words, pitch, stride);
        for (int i = 0; i < tail; i++) putByte(d + head + 4 * words + i, row, tailAt + i);
    }
}

// The rows are drawn from the copy shifted so that source and target share
// their alignment. Every copy has at least 3 transparent bytes before and
// after each row, so where the image's own edge lies inside the clip, the
// span can be widened to whole words: the extra bytes are drawn with a zero
// mask, which leaves the target as it was. Where the clip cuts inside a word
// the span is drawn exactly, byte by byte, up to the first whole word.
void drawSpan(const Blit8Image& image, int sx, int sy, int n, int rows, uint8_t* d, const Blit8Target& target)
{
    int pitch = target.pitch;
    bool aligned = (pitch & 3) == 0 && ((uintptr_t)target.pixels & 3) == 0;
    // Where the alignment would change from row to row, the first copy is
    // drawn byte by byte.
    if (!aligned) {
        const uint8_t* row = image.source[0] + (size_t)sy * image.stride;
        for (; rows > 0; rows--, d += pitch, row += image.stride)
            for (int i = 0; i < n; i++) putByte(d + i, row, sx + i);
        return;
    }
    int misalign = (int)((uintptr_t)d & 3);
    int k = (int)(((uintptr_t)d - (uintptr_t)sx) & 3);
    const uint8_t* row = image.source[k] + (size_t)sy * image.stride;
    int o = k + sx;
    bool reachesRightEdge = sx + n == image.w;
    if ((misalign == 0 || sx == 0) && (((misalign + n) & 3) == 0 || reachesRightEdge)) {
        // o - misalign is a multiple of 4: the first whole word's pair.
        wordRows(d - misalign, row + 2 * (o - misalign), rows, (misalign + n + 3) >> 2, pitch, image.stride);
        return;
    }
    drawCutSpan(row, image.stride, o, sx, n, rows, d, pitch, reachesRightEdge);
}

// Room for the shift, the row and 3 bytes after it, in whole words; twice
// that for the pairs.
int strideFor(int w) { return 2 * ((w + 6 + 3) & ~3); }
int shiftOffset(int k) { return k; }
size_t byteAt(int o) { return 8 * (size_t)(o >> 2) + (o & 3); }
const size_t MASK_OFFSET = 4;

#if defined(__arm__)

// A screenful of one colour, 128 bytes a loop: four stores of eight words.
// The C library's memset stores a word or two at a time on ARMv4T and
// costs about four times as much.
//   blit8FillBlocks(target, word, blocks of 128 bytes)
extern "C" void blit8FillBlocks(uint8_t* d, uint32_t word, size_t blocks);
// clang-format off
__asm__(
    ".pushsection .text.blit8FillBlocks,\"ax\",%progbits\n"
    ".arm\n"
    ".syntax unified\n"
    ".align 2\n"
    ".type blit8FillBlocks, %function\n"
    "blit8FillBlocks:\n"
    "    stmfd sp!, {r4-r8}\n"
    "    mov r3, r1\n"
    "    mov r4, r1\n"
    "    mov r5, r1\n"
    "    mov r6, r1\n"
    "    mov r7, r1\n"
    "    mov r8, r1\n"
    "    mov r12, r1\n"
    "    cmp r2, #0\n"
    "    beq 2f\n"
    "1:  stmia r0!, {r1, r3-r8, r12}\n"
    "    stmia r0!, {r1, r3-r8, r12}\n"
    "    stmia r0!, {r1, r3-r8, r12}\n"
    "    stmia r0!, {r1, r3-r8, r12}\n"
    "    subs r2, r2, #1\n"
    "    bne 1b\n"
    "2:  ldmfd sp!, {r4-r8}\n"
    "    bx lr\n"
    ".size blit8FillBlocks, .-blit8FillBlocks\n"
    ".popsection\n"
    BLIT8_BACK_TO_COMPILERS_MODE);
// clang-format on

void fillBytes(uint8_t* d, size_t n, uint8_t colour)
{
    while (n && ((uintptr_t)d & 3)) {
        *d++ = colour;
        n--;
    }
    if (n >= 128) {
        blit8FillBlocks(d, 0x01010101u * colour, n >> 7);
        d += n & ~(size_t)127;
        n &= 127;
    }
    memset(d, colour, n);
}

#else

void fillBytes(uint8_t* d, size_t n, uint8_t colour) { memset(d, colour, n); }

#endif

#endif

}  // namespace

int blit8Prepare(Blit8Image& image, const uint8_t* pixels, int pitch, int w, int h, int key)
{
    memset(&image, 0, sizeof image);
    if (!pixels || w <= 0 || h <= 0 || w > LARGEST_SIDE || h > LARGEST_SIDE || pitch < w) return 0;
    int stride = strideFor(w);
    size_t plane = (size_t)stride * (size_t)h;
#if defined(__SSE2__)
    // Source plane, then mask plane.
    size_t bytes = 2 * plane;
#else
    // One plane of pairs per shift.
    size_t bytes = BLIT8_SHIFTS * plane;
#endif
    uint8_t* memory = (uint8_t*)calloc(1, bytes);
    if (!memory) return 0;
    int opaque = 1;
    for (int k = 0; k < BLIT8_SHIFTS; k++) {
#if defined(__SSE2__)
        uint8_t* source = memory;
        uint8_t* mask = memory + plane;
#else
        uint8_t* source = memory + k * plane;
        uint8_t* mask = source;
#endif
        for (int y = 0; y < h; y++) {
            const uint8_t* from = pixels + (size_t)y * pitch;
            for (int x = 0; x < w; x++) {
                if (from[x] == key) {
                    opaque = 0;
                    continue;
                }
                size_t at = (size_t)y * stride + byteAt(shiftOffset(k) + x);
                source[at] = from[x];
                mask[at + MASK_OFFSET] = 0xFF;
            }
        }
        image.source[k] = source;
        image.mask[k] = mask;
    }
    image.w = w;
    image.h = h;
    image.stride = stride;
    image.opaque = opaque;
    image.memory = memory;
    image.bytes = bytes;
    return 1;
}

void blit8Release(Blit8Image& image)
{
    free(image.memory);
    memset(&image, 0, sizeof image);
}

// The clip is SDL's: the image's rectangle at the 16-bit position, cut by
// the clip rectangle; the part of the image drawn starts as far into it as
// the cut moved the corner.
void blit8(const Blit8Image& image, int x, int y, const Blit8Target& target)
{
    const Blit8Clip& clip = target.clip;
    int left = (int16_t)x, top = (int16_t)y;
    int right = left + image.w, bottom = top + image.h;
    int clipRight = clip.x + clip.w, clipBottom = clip.y + clip.h;
    if (left < clip.x) left = clip.x;
    if (top < clip.y) top = clip.y;
    if (right > clipRight) right = clipRight;
    if (bottom > clipBottom) bottom = clipBottom;
    if (right <= left || bottom <= top) return;
    uint8_t* d = target.pixels + (size_t)top * target.pitch + left;
    drawSpan(image, left - (int16_t)x, top - (int16_t)y, right - left, bottom - top, d, target);
}

void blit8Fill(const Blit8Target& target, uint8_t colour)
{
    const Blit8Clip& clip = target.clip;
    if (clip.w <= 0 || clip.h <= 0) return;
    uint8_t* row = target.pixels + (size_t)clip.y * target.pitch + clip.x;
    // Rows that follow each other in memory are one span.
    if (clip.w == target.pitch) {
        fillBytes(row, (size_t)clip.w * clip.h, colour);
        return;
    }
    for (int y = 0; y < clip.h; y++, row += target.pitch) fillBytes(row, (size_t)clip.w, colour);
}
