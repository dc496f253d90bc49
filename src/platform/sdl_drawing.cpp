#include <SDL/SDL.h>
#include <cstring>
#include "platform/sdl_drawing.h"

// SDL's keyed 8-bit blit tests every pixel against the key; an image without
// a single key pixel looks the same copied plainly, which SDL does many
// times faster. Images that do hold white pixels get SDL's run-length
// encoding of the key, which skips the transparent runs instead of testing
// them. The 1.2 compat library's SDL_SetColorKey drops SDL_RLEACCEL, but a
// conversion to the image's own format keeps it; the converted copy holds the
// same bytes and palette, so the picture is unchanged.
SDL_Surface* prepareWhiteKeyed(SDL_Surface* image)
{
    if (!image) return nullptr;
    Uint32 white = SDL_MapRGB(image->format, 255, 255, 255);
    if (image->format->BitsPerPixel != 8) {
        SDL_SetColorKey(image, SDL_SRCCOLORKEY, white);
        return image;
    }
    bool keyed = false;
    SDL_LockSurface(image);
    const Uint8* pixels = (const Uint8*)image->pixels;
    for (int y = 0; y < image->h && !keyed; y++)
        keyed = memchr(pixels + (size_t)y * image->pitch, (int)white, (size_t)image->w) != nullptr;
    SDL_UnlockSurface(image);
    if (!keyed) return image;
    SDL_SetColorKey(image, SDL_SRCCOLORKEY, white);
    SDL_Surface* encoded = SDL_ConvertSurface(image, image->format, SDL_SRCCOLORKEY | SDL_RLEACCEL);
    if (!encoded) return image;
    SDL_FreeSurface(image);
    return encoded;
}


void fillWhole(SDL_Surface* surface, Uint32 colour)
{
    const SDL_Rect& clip = surface->clip_rect;
    if (surface->format->BytesPerPixel != 1 || SDL_MUSTLOCK(surface) || clip.w == 0 || clip.h == 0) {
        SDL_FillRect(surface, nullptr, colour);
        return;
    }
    Uint8* row = (Uint8*)surface->pixels + clip.y * surface->pitch + clip.x;
    for (int y = 0; y < clip.h; y++, row += surface->pitch) memset(row, (int)(colour & 0xff), clip.w);
}
