// The game's own blitter for 8-bit images onto an 8-bit screen of the same
// palette: plain byte buffers, a pitch, a clip rectangle and a colour key,
// nothing of SDL. Every platform layer draws its images with it (the SDL
// one, the fake one, the browser's), so they all draw the same pixels, and
// those are the pixels SDL's own keyed blit of the whole image draws.
//
// An image is prepared once: its pixels with the transparent ones set to 0,
// and a mask that is 0xFF where a pixel is drawn and 0 where it is not, in
// padded rows. A row is then drawn a machine word (or a 16-byte vector) at
// a time as target = (target & ~mask) | source, with no test per pixel.
#pragma once
#include <cstddef>
#include <cstdint>

// On x86 the vector loads need no alignment, so one copy of the rows does
// (a source plane, then a mask plane). Elsewhere (ARM, where older
// processors cannot load a word from an address that is not a multiple of
// 4) the rows are kept four times, shifted by 0 to 3 bytes, so that whatever
// the target column, the source words line up with the target's words; each
// copy holds its source and mask words in pairs.
#if defined(__SSE2__)
enum { BLIT8_SHIFTS = 1 };
#else
enum { BLIT8_SHIFTS = 4 };
#endif

struct Blit8Clip {
    int x, y, w, h;
};

struct Blit8Target {
    uint8_t* pixels;
    int pitch;
    Blit8Clip clip;  // must lie inside the buffer
};

struct Blit8Image {
    int w, h;
    int stride;                           // bytes from one prepared row to the next
    int opaque;                           // 1 when no pixel is transparent
    const uint8_t* source[BLIT8_SHIFTS];  // the prepared rows of each copy
    const uint8_t* mask[BLIT8_SHIFTS];    // x86: the mask plane; ARM: as source
    void* memory;                         // the one allocation that holds the rows
    size_t bytes;                         // its size
};

// Prepares an image from w x h pixels, pitch bytes apart; pixels equal to
// key are transparent (a key outside 0..255: none are). Answers 0 when the
// memory could not be had or the size makes no sense; the image is then
// empty and draws nothing.
int blit8Prepare(Blit8Image& image, const uint8_t* pixels, int pitch, int w, int h, int key);
void blit8Release(Blit8Image& image);

// Draws the whole image with its top-left corner at (x, y), clipped by the
// target's clip rectangle. The position is taken as SDL's rectangles hold
// it, as 16-bit signed numbers: x = 65536 + 100 draws at 100.
void blit8(const Blit8Image& image, int x, int y, const Blit8Target& target);

// Sets every pixel of the target's clip rectangle to one colour.
void blit8Fill(const Blit8Target& target, uint8_t colour);
