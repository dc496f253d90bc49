/*
 * Implements the image access the bitmap font uses, mostly as thin calls into SDL or into the
 * drawing layer. A glyph is cut out by copying its rectangle into a new 8-bit surface that carries
 * the source palette, and prepareKeyed then makes it ready for the game's blitter. dropImage goes
 * through freeImage, so whatever was prepared for a glyph is released along with it.
 */
#include <SDL/SDL.h>
// The bounds checks of GetPixel stay in release builds too.
#undef NDEBUG
#include <cassert>
#include <cstring>
#include "platform/font_image.h"
#include "platform/sdl_drawing.h"

int imageWidth(const SDL_Surface* image) { return image->w; }
int imageHeight(const SDL_Surface* image) { return image->h; }

Uint32 GetPixel(SDL_Surface* Surface, Sint32 X, Sint32 Y)
{
    // Only x is checked; the row comes from y and the pitch unchecked. A 24-bit pixel is read one
    // byte per channel, each at its shift divided by 8 (an Rshift of 16 takes byte 2), and
    // answered as SDL_MapRGB's value in the surface's own format; an unknown depth answers all
    // bits set.
    assert(X >= 0);
    assert(X < Surface->w);
    int bytes = Surface->format->BytesPerPixel;
    Uint8* row = (Uint8*)Surface->pixels + Y * Surface->pitch;
    switch (bytes) {
    case 1: return row[X];
    case 2: return ((Uint16*)Surface->pixels)[Y * Surface->pitch / 2 + X];
    case 3: {
        Uint8* p = row + 3 * X;
        Uint8 r = p[Surface->format->Rshift / 8];
        Uint8 g = p[Surface->format->Gshift / 8];
        Uint8 b = p[Surface->format->Bshift / 8];
        return SDL_MapRGB(Surface->format, r, g, b);
    }
    case 4: return ((Uint32*)Surface->pixels)[Y * Surface->pitch / 4 + X];
    default: return 0xFFFFFFFFu;
    }
}

uint32_t imageColour(SDL_Surface* image, int r, int g, int b)
{
    return SDL_MapRGB(image->format, (Uint8)r, (Uint8)g, (Uint8)b);
}

void lockImage(SDL_Surface* image) { SDL_LockSurface(image); }
void unlockImage(SDL_Surface* image) { SDL_UnlockSurface(image); }
void setImageKey(SDL_Surface* image, uint32_t key) { SDL_SetColorKey(image, SDL_SRCCOLORKEY, key); }

int isPalettedImage(const SDL_Surface* image) { return image->format->BitsPerPixel == 8 && image->format->palette; }

SDL_Surface* cutKeyedImage(SDL_Surface* image, int x, int y, int w, int h, uint32_t key)
{
    // The rectangle is copied one byte per pixel with no bounds checks, so it must lie inside the
    // 8-bit source; the source palette is copied so prepareKeyed can match it against the
    // screen's, and the surface answered may be a copy rather than cut itself.
    SDL_Surface* cut = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
    if (!cut) return nullptr;
    SDL_SetColors(cut, image->format->palette->colors, 0, image->format->palette->ncolors);
    for (int row = 0; row < h; row++)
        memcpy((Uint8*)cut->pixels + row * cut->pitch, (Uint8*)image->pixels + (row + y) * image->pitch + x, (size_t)w);
    return prepareKeyed(cut, key);
}

void drawWholeImage(SDL_Surface* image, int x, int y, SDL_Surface* dest) { blitWhole(image, x, y, dest); }

void drawImagePart(SDL_Surface* image, int sx, int sy, int w, int h, SDL_Surface* dest, int x, int y)
{
    SDL_Rect source;
    // Each value is cut to 16 bits as SDL_Rect holds it, so x = 70000 becomes 4464; the target's
    // width and height stay unset because SDL_BlitSurface reads only its position.
    source.x = (Sint16)sx;
    source.y = (Sint16)sy;
    source.w = (Uint16)w;
    source.h = (Uint16)h;
    SDL_Rect target;
    target.x = (Sint16)x;
    target.y = (Sint16)y;
    SDL_BlitSurface(image, &source, dest, &target);
}

void dropImage(SDL_Surface* image) { freeImage(image); }
