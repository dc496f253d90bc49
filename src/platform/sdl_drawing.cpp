#include <SDL/SDL.h>
#include <cstring>
#include "platform/sdl_drawing.h"

// SDL's keyed 8-bit blit tests every pixel against the key. With SDL's
// run-length encoding of the key it copies the opaque runs of each row and
// skips the transparent ones instead; for an image without a single white
// pixel that is one copy a row, which SDL does a little faster still than
// its plain copy of an unkeyed image. The 1.2 compat library's
// SDL_SetColorKey drops SDL_RLEACCEL, but a conversion to the image's own
// format keeps it; the converted copy holds the same bytes and palette, so
// the picture is unchanged.
SDL_Surface* prepareWhiteKeyed(SDL_Surface* image)
{
    if (!image) return nullptr;
    SDL_SetColorKey(image, SDL_SRCCOLORKEY, SDL_MapRGB(image->format, 255, 255, 255));
    if (image->format->BitsPerPixel != 8) return image;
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
