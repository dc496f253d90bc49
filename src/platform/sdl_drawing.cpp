/*
 * Prepares 8-bit images that use the screen palette for the blit8 blitter, and routes whole-image
 * blits and fills either to it or to SDL. prepareKeyed copies an image into freshly allocated
 * pixels, builds its Blit8Image and records both in an open-addressed table keyed by the copy's
 * address. blitWhole looks the image up there and uses blit8 only on the screen given to
 * setDrawingScreen; otherwise it clips by hand for SDL_LowerBlit. Prepared copies must be released
 * with freeImage so the entry and its pixels go too.
 */
#include <SDL/SDL.h>
#include <cstdlib>
#include <cstring>
#include "platform/blit8.h"
#include "platform/palette.h"
#include "platform/sdl_drawing.h"

namespace {

// What was made for each prepared image, found by the image's address. The
// image's pixels are the entry's own memory, so an entry whose image was
// freed behind its back (SDL_FreeSurface) can never match a new image at
// the same address: that one's pixels lie elsewhere.
struct Prepared {
    SDL_Surface* image;  // null: never used; GONE: freed
    void* pixels;
    Blit8Image blit;
};
// Four times the images the game loads (glyphs included), so that nearly
// every image sits in its first slot.
const int TABLE_BITS = 11, TABLE_SIZE = 1 << TABLE_BITS;
Prepared table[TABLE_SIZE];
// A sentinel no surface can have as its address, since it points into this table; a freed slot
// keeps it so probing goes on past it.
SDL_Surface* const GONE = (SDL_Surface*)&table;
SDL_Surface* drawingScreen = nullptr;

// The address loses its low four bits and is multiplied; the product's top TABLE_BITS bits give
// the slot, 0..2047.
unsigned slotOf(const SDL_Surface* image)
{
    return ((uint32_t)((uintptr_t)image >> 4) * 2654435761u) >> (32 - TABLE_BITS);
}

__attribute__((noinline)) Prepared* findFurther(const SDL_Surface* image, unsigned i)
{
    // Linear probing: a never-used slot ends the chain and GONE slots are stepped over. A matching
    // address counts only while the pixels are still the entry's own, so an address reused after
    // SDL_FreeSurface finds nothing.
    for (unsigned n = 1; n < TABLE_SIZE; n++) {
        i = (i + 1) & (TABLE_SIZE - 1);
        Prepared& p = table[i];
        if (!p.image) return nullptr;
        if (p.image == image) return p.pixels == image->pixels ? &p : nullptr;
    }
    return nullptr;
}

// Most images sit in their first slot.
inline Prepared* find(const SDL_Surface* image)
{
    unsigned i = slotOf(image);
    Prepared& p = table[i];
    if (p.image == image) return p.pixels == image->pixels ? &p : nullptr;
    if (!p.image) return nullptr;
    return findFurther(image, i);
}

void forget(Prepared& p)
{
    // GONE rather than null keeps later entries of the same chain reachable.
    blit8Release(p.blit);
    free(p.pixels);
    p.pixels = nullptr;
    p.image = GONE;
}

Prepared* place(SDL_Surface* image)
{
    Prepared* free = nullptr;
    // Answers the slot already holding this address, else the first GONE slot before the chain's
    // end, else the empty slot that ends it; null when every slot is live.
    for (unsigned i = slotOf(image), n = 0; n < TABLE_SIZE; i = (i + 1) & (TABLE_SIZE - 1), n++) {
        Prepared& p = table[i];
        // An earlier image at this address was freed without freeImage: what
        // was made for it is nobody's now.
        if (p.image == image) {
            forget(p);
            return &p;
        }
        if (p.image == GONE && !free) free = &p;
        if (!p.image) return free ? free : &p;
    }
    return free;
}

bool hasScreenPalette(const SDL_Surface* image)
{
    const SDL_Palette* palette = image->format->palette;
    if (image->format->BitsPerPixel != 8 || !palette || palette->ncolors > 256) return false;
    for (int i = 0; i < palette->ncolors; i++) {
        PaletteEntry e = paletteEntry(i);
        const SDL_Color& c = palette->colors[i];
        if (c.r != e.r || c.g != e.g || c.b != e.b) return false;
    }
    return true;
}

}  // namespace

SDL_Surface* prepareKeyed(SDL_Surface* image, Uint32 key)
{
    if (!image) return nullptr;
    SDL_SetColorKey(image, SDL_SRCCOLORKEY, key);
    // The key is set on the original first, so an image that cannot be prepared still draws keyed
    // through SDL.
    if (!hasScreenPalette(image) || image->w <= 0 || image->h <= 0 || SDL_LockSurface(image) != 0) return image;
    // Rows of the copy are padded to a multiple of four bytes: a 13-pixel-wide image gets a pitch
    // of 16.
    int w = image->w, h = image->h, pitch = (w + 3) & ~3;
    Uint8* pixels = (Uint8*)malloc((size_t)pitch * h);
    SDL_Surface* copy = nullptr;
    if (pixels) {
        for (int y = 0; y < h; y++) memcpy(pixels + y * pitch, (Uint8*)image->pixels + y * image->pitch, (size_t)w);
        // SDL_CreateRGBSurfaceFrom leaves the pixels the caller's, so the table entry owns them
        // and forget frees them.
        copy = SDL_CreateRGBSurfaceFrom(pixels, w, h, 8, pitch, 0, 0, 0, 0);
    }
    SDL_UnlockSurface(image);
    Blit8Image blit;
    Prepared* at = copy ? place(copy) : nullptr;
    // Any failure frees the copy and its pixels and answers the original, which still belongs to
    // the caller.
    if (!at || !blit8Prepare(blit, pixels, pitch, w, h, (int)key)) {
        if (copy) SDL_FreeSurface(copy);
        free(pixels);
        return image;
    }
    SDL_SetColors(copy, image->format->palette->colors, 0, image->format->palette->ncolors);
    SDL_SetColorKey(copy, SDL_SRCCOLORKEY, key);
    at->image = copy;
    at->pixels = pixels;
    at->blit = blit;
    // From here only the returned copy is valid.
    SDL_FreeSurface(image);
    return copy;
}

SDL_Surface* prepareWhiteKeyed(SDL_Surface* image)
{
    if (!image) return nullptr;
    // White is mapped in the image's own format, so on a paletted image the key is whichever index
    // holds white.
    return prepareKeyed(image, SDL_MapRGB(image->format, 255, 255, 255));
}

void freeImage(SDL_Surface* image)
{
    if (!image) return;
    // The lookup reads image->pixels, so it must come before the surface is freed; forget frees
    // the pixels that SDL_FreeSurface leaves alone on a prepared copy.
    Prepared* p = find(image);
    if (p) forget(*p);
    SDL_FreeSurface(image);
}

void setDrawingScreen(SDL_Surface* screen) { drawingScreen = screen; }

size_t preparedImageBytes()
{
    size_t bytes = 0;
    for (const Prepared& p : table)
        if (p.image && p.image != GONE) bytes += p.blit.bytes;
    return bytes;
}

// SDL's own blit of the whole image, clipped here as SDL clips it.
__attribute__((noinline)) static void blitWithSdl(SDL_Surface* image, int x, int y, SDL_Surface* screen)
{
    const SDL_Rect& clip = screen->clip_rect;
    // The position is cut to 16 bits as an SDL_Rect would hold it. Example: a 32 x 32 image at x =
    // -10 with the clip from 0 gets left 0, source.x 10 and width 22.
    int left = (Sint16)x, top = (Sint16)y, w = image->w, h = image->h;
    int right = left + w, bottom = top + h;
    int clipRight = clip.x + clip.w, clipBottom = clip.y + clip.h;
    SDL_Rect source, target;
    if (left >= clip.x && top >= clip.y && right <= clipRight && bottom <= clipBottom) {
        source.x = 0;
        source.y = 0;
    } else {
        if (left < clip.x) left = clip.x;
        if (top < clip.y) top = clip.y;
        if (right > clipRight) right = clipRight;
        if (bottom > clipBottom) bottom = clipBottom;
        // Wholly outside the clip, nothing is drawn; SDL_LowerBlit clips nothing itself, hence the
        // work above.
        if (right <= left || bottom <= top) return;
        source.x = (Sint16)(left - (Sint16)x);
        source.y = (Sint16)(top - (Sint16)y);
        w = right - left;
        h = bottom - top;
    }
    source.w = target.w = (Uint16)w;
    source.h = target.h = (Uint16)h;
    target.x = (Sint16)left;
    target.y = (Sint16)top;
    SDL_LowerBlit(image, &source, screen, &target);
}

// A screen that must be locked is locked for each blit, around the writes.
__attribute__((noinline)) static void blitLocked(const Blit8Image& image, int x, int y, SDL_Surface* screen)
{
    if (SDL_LockSurface(screen) != 0) return;
    const SDL_Rect& clip = screen->clip_rect;
    Blit8Target target{(uint8_t*)screen->pixels, screen->pitch, {clip.x, clip.y, clip.w, clip.h}};
    blit8(image, x, y, target);
    SDL_UnlockSurface(screen);
}

void blitWhole(SDL_Surface* image, int x, int y, SDL_Surface* screen)
{
    // Prepared pixels are screen palette indices, so blit8 serves only the drawing screen; any
    // other target, or an unprepared image, goes to SDL.
    if (screen == drawingScreen) {
        if (const Prepared* p = find(image)) {
            if (SDL_MUSTLOCK(screen)) {
                blitLocked(p->blit, x, y, screen);
                return;
            }
            const SDL_Rect& clip = screen->clip_rect;
            Blit8Target target{(uint8_t*)screen->pixels, screen->pitch, {clip.x, clip.y, clip.w, clip.h}};
            blit8(p->blit, x, y, target);
            return;
        }
    }
    blitWithSdl(image, x, y, screen);
}

void fillWhole(SDL_Surface* surface, Uint32 colour)
{
    const SDL_Rect& clip = surface->clip_rect;
    // Other depths, surfaces that need a lock and an empty clip go to SDL_FillRect; on the fast
    // path the colour is cut to its low byte.
    if (surface->format->BytesPerPixel != 1 || SDL_MUSTLOCK(surface) || clip.w == 0 || clip.h == 0) {
        SDL_FillRect(surface, nullptr, colour);
        return;
    }
    Blit8Target target{(uint8_t*)surface->pixels, surface->pitch, {clip.x, clip.y, clip.w, clip.h}};
    blit8Fill(target, (uint8_t)colour);
}

static bool fitsKeeper(SDL_Surface* surface)
{
    // The keeper stores rows packed at the surface's width, so nothing wider than 320 or taller
    // than 200 fits.
    return surface && surface->format->BytesPerPixel == 1 && surface->w <= 320 && surface->h <= 200;
}

void keepPicture(SDL_Surface* surface, KeptPicture& keeper)
{
    if (!fitsKeeper(surface) || SDL_LockSurface(surface) != 0) return;
    for (int y = 0; y < surface->h; y++)
        memcpy(keeper.pixels + y * surface->w, (Uint8*)surface->pixels + y * surface->pitch, surface->w);
    SDL_UnlockSurface(surface);
    // Set only after a full copy; swapPicture does nothing until then.
    keeper.kept = true;
}

void swapPicture(SDL_Surface* surface, KeptPicture& keeper)
{
    if (!keeper.kept || !fitsKeeper(surface) || SDL_LockSurface(surface) != 0) return;
    Uint8 row[320];
    // Rows are traded one at a time through a 320-byte buffer, so no second full picture is
    // needed.
    for (int y = 0; y < surface->h; y++) {
        Uint8* line = (Uint8*)surface->pixels + y * surface->pitch;
        Uint8* aside = keeper.pixels + y * surface->w;
        memcpy(row, line, surface->w);
        memcpy(line, aside, surface->w);
        memcpy(aside, row, surface->w);
    }
    SDL_UnlockSurface(surface);
}

void screenPaletteColours(SDL_Color colours[256])
{
    for (int i = 0; i < 256; i++) {
        PaletteEntry e = paletteEntry(i);
        colours[i].r = e.r;
        colours[i].g = e.g;
        colours[i].b = e.b;
        colours[i].unused = 0;
    }
}
