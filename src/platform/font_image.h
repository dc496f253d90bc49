// What the bitmap font (font/sfont.cpp) needs of an image: its size and
// pixels, its colour key, the glyphs cut out of it and the blits that draw
// them. The font reads and draws through these alone, so it never sees
// SDL's records.
#pragma once
#include <cstdint>

struct SDL_Surface;

int imageWidth(const SDL_Surface* image);
int imageHeight(const SDL_Surface* image);
// The pixel at (x, y) as the image stores it, for 8, 16, 24 and 32 bits.
// The x bounds are checked in release builds too.
uint32_t GetPixel(SDL_Surface* surface, int32_t x, int32_t y);
// The pixel value of a colour in the image's own format.
uint32_t imageColour(SDL_Surface* image, int r, int g, int b);
void lockImage(SDL_Surface* image);
void unlockImage(SDL_Surface* image);
void setImageKey(SDL_Surface* image, uint32_t key);
// 1 for an 8-bit image with a palette: glyphs can be cut out of it.
int isPalettedImage(const SDL_Surface* image);
// A new image of the w x h pixels at (x, y) of an 8-bit image with a
// palette, keyed and made ready for the blitter (see prepareKeyed); null
// when there is no memory.
SDL_Surface* cutKeyedImage(SDL_Surface* image, int x, int y, int w, int h, uint32_t key);
// Draws the whole image at (x, y), as blitWhole does.
void drawWholeImage(SDL_Surface* image, int x, int y, SDL_Surface* dest);
// Draws the w x h pixels at (sx, sy) of the image at (x, y), clipped as SDL
// clips, with the values taken as SDL's 16-bit rectangles hold them.
void drawImagePart(SDL_Surface* image, int sx, int sy, int w, int h, SDL_Surface* dest, int x, int y);
// Frees an image and what was made ready for it.
void dropImage(SDL_Surface* image);
