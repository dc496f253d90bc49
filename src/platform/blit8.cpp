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

void putBytes(uint8_t* d, const uint8_t* s, const uint8_t* m, int n)
{
    for (int i = 0; i < n; i++) d[i] = (uint8_t)((d[i] & ~m[i]) | s[i]);
}

// Whole aligned words. Four at a time, loaded into separate values, so the
// compiler can use ARM's multiple loads and stores.
void putWords(Word* d, const Word* s, const Word* m, int words)
{
    for (; words >= 4; words -= 4, d += 4, s += 4, m += 4) {
        Word s0 = s[0], s1 = s[1], s2 = s[2], s3 = s[3];
        Word m0 = m[0], m1 = m[1], m2 = m[2], m3 = m[3];
        Word d0 = d[0], d1 = d[1], d2 = d[2], d3 = d[3];
        d[0] = (d0 & ~m0) | s0;
        d[1] = (d1 & ~m1) | s1;
        d[2] = (d2 & ~m2) | s2;
        d[3] = (d3 & ~m3) | s3;
    }
    for (; words > 0; words--, d++, s++, m++) *d = (*d & ~*m) | *s;
}

// The rows are drawn from the copy shifted so that source and target share
// their alignment. Every copy has at least 3 transparent bytes before and
// after each row, so where the image's own edge lies inside the clip, the
// span can be widened to whole words: the extra bytes are drawn with a zero
// mask, which leaves the target as it was. An edge the clip cuts is drawn
// exactly, byte by byte, up to the first whole word.
void drawSpan(const Blit8Image& image, int sx, int sy, int n, int rows, uint8_t* d, const Blit8Target& target)
{
    int pitch = target.pitch;
    if ((pitch & 3) != 0 || ((uintptr_t)target.pixels & 3) != 0) {
        // The alignment would change from row to row: byte by byte.
        const uint8_t* s = image.source[0] + (size_t)sy * image.stride + sx;
        const uint8_t* m = image.mask[0] + (size_t)sy * image.stride + sx;
        for (; rows > 0; rows--, d += pitch, s += image.stride, m += image.stride) putBytes(d, s, m, n);
        return;
    }
    int k = (int)(((uintptr_t)d - (uintptr_t)sx) & 3);
    size_t from = (size_t)sy * image.stride + k + sx;
    const uint8_t* s = image.source[k] + from;
    const uint8_t* m = image.mask[k] + from;
    bool reachesRightEdge = sx + n == image.w;
    int misalign = (int)((uintptr_t)d & 3);
    int head = 0;
    if (misalign) {
        if (sx == 0) {
            d -= misalign;
            s -= misalign;
            m -= misalign;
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
    for (; rows > 0; rows--, d += pitch, s += image.stride, m += image.stride) {
        if (head) putBytes(d, s, m, head);
        putWords((Word*)(d + head), (const Word*)(s + head), (const Word*)(m + head), words);
        if (tail) putBytes(d + head + 4 * words, s + head + 4 * words, m + head + 4 * words, tail);
    }
}

int strideFor(int w) { return (w + 6 + 3) & ~3; }
int shiftOffset(int k) { return k; }

void fillBytes(uint8_t* d, size_t n, uint8_t colour) { memset(d, colour, n); }

#endif

}  // namespace

int blit8Prepare(Blit8Image& image, const uint8_t* pixels, int pitch, int w, int h, int key)
{
    memset(&image, 0, sizeof image);
    if (!pixels || w <= 0 || h <= 0 || w > LARGEST_SIDE || h > LARGEST_SIDE || pitch < w) return 0;
    int stride = strideFor(w);
    size_t plane = (size_t)stride * (size_t)h;
    size_t bytes = 2 * BLIT8_SHIFTS * plane;
    uint8_t* memory = (uint8_t*)calloc(1, bytes);
    if (!memory) return 0;
    int opaque = 1;
    for (int k = 0; k < BLIT8_SHIFTS; k++) {
        uint8_t* source = memory + 2 * k * plane;
        uint8_t* mask = source + plane;
        for (int y = 0; y < h; y++) {
            const uint8_t* from = pixels + (size_t)y * pitch;
            uint8_t* s = source + (size_t)y * stride + shiftOffset(k);
            uint8_t* m = mask + (size_t)y * stride + shiftOffset(k);
            for (int x = 0; x < w; x++) {
                if (from[x] == key) {
                    opaque = 0;
                    continue;
                }
                s[x] = from[x];
                m[x] = 0xFF;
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
