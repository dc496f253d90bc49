// The drawing shortcuts of the platform layers must draw exactly what SDL's
// own calls draw: the clip of a whole-image blit at every kind of edge, the
// fill, and the prepared images (keyed or not) against plain keyed ones.
#include <gtest/gtest.h>
#include <SDL/SDL.h>
#include <cstring>
#include "platform/fake_platform.h"
#include "platform/sdl_drawing.h"

namespace {

SDL_Surface* surface(int w, int h)
{
    SDL_Surface* s = fakeMakeImage(w, h, 0);
    Uint8* p = (Uint8*)s->pixels;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) p[y * s->pitch + x] = (Uint8)(1 + (x * 13 + y * 7) % 250);
    return s;
}

bool samePixels(SDL_Surface* a, SDL_Surface* b)
{
    for (int y = 0; y < a->h; y++)
        if (memcmp((Uint8*)a->pixels + y * a->pitch, (Uint8*)b->pixels + y * b->pitch, a->w) != 0) return false;
    return true;
}

TEST(SdlDrawing, WholeImageBlitDrawsWhatSdlDraws)
{
    SDL_Surface* image = surface(16, 26);
    struct Case { int x, y; };
    const Case cases[] = {
        {0, 0}, {100, 50}, {-1, 0}, {-15, 3}, {-16, 3}, {-40, 3}, {310, 180}, {304, 174}, {319, 199},
        {320, 10}, {10, 200}, {5, -25}, {5, -26}, {-15, -25},
        // Positions are SDL's 16-bit numbers: 65536 + 100 lands at 100.
        {65536 + 100, 40}, {40, -65536 + 30},
    };
    for (const Case& c : cases) {
        SDL_Surface* mine = surface(320, 200);
        SDL_Surface* sdl = surface(320, 200);
        blitWhole(image, c.x, c.y, mine);
        SDL_Rect at;
        at.x = (Sint16)c.x;
        at.y = (Sint16)c.y;
        SDL_BlitSurface(image, nullptr, sdl, &at);
        EXPECT_TRUE(samePixels(mine, sdl)) << "at " << c.x << ", " << c.y;
        SDL_FreeSurface(mine);
        SDL_FreeSurface(sdl);
    }
    // A clip rectangle narrower than the screen is honoured too.
    SDL_Surface* mine = surface(320, 200);
    SDL_Surface* sdl = surface(320, 200);
    SDL_Rect clip = {20, 30, 50, 40};
    SDL_SetClipRect(mine, &clip);
    SDL_SetClipRect(sdl, &clip);
    for (int x = 0; x < 80; x += 7) {
        blitWhole(image, x, x / 2 + 10, mine);
        SDL_Rect at;
        at.x = (Sint16)x;
        at.y = (Sint16)(x / 2 + 10);
        SDL_BlitSurface(image, nullptr, sdl, &at);
    }
    fillWhole(mine, 3);
    SDL_FillRect(sdl, nullptr, 3);
    EXPECT_TRUE(samePixels(mine, sdl));
    SDL_FreeSurface(mine);
    SDL_FreeSurface(sdl);
    SDL_FreeSurface(image);
}

// A prepared image, with or without white pixels, draws the same pixels as
// the plain keyed image, with white transparent.
TEST(SdlDrawing, PreparedImagesDrawLikeKeyedOnes)
{
    for (int whitePixels : {0, 1, 40}) {
        SDL_Surface* original = surface(16, 16);
        Uint8 white = (Uint8)SDL_MapRGB(original->format, 255, 255, 255);
        for (int i = 0; i < whitePixels; i++) ((Uint8*)original->pixels)[(i * 37) % 256 / 16 * original->pitch + (i * 37) % 16] = white;
        SDL_Surface* keyed = SDL_ConvertSurface(original, original->format, 0);
        SDL_SetColorKey(keyed, SDL_SRCCOLORKEY, white);
        SDL_Surface* prepared = prepareWhiteKeyed(original);
        ASSERT_NE(prepared, nullptr);
        SDL_Surface* mine = surface(320, 200);
        SDL_Surface* sdl = surface(320, 200);
        for (int x = -8; x < 320; x += 45) {
            blitWhole(prepared, x, x / 2 - 4, mine);
            SDL_Rect at;
            at.x = (Sint16)x;
            at.y = (Sint16)(x / 2 - 4);
            SDL_BlitSurface(keyed, nullptr, sdl, &at);
        }
        EXPECT_TRUE(samePixels(mine, sdl)) << whitePixels << " white pixels";
        SDL_FreeSurface(mine);
        SDL_FreeSurface(sdl);
        SDL_FreeSurface(keyed);
        SDL_FreeSurface(prepared);
    }
    EXPECT_EQ(prepareWhiteKeyed(nullptr), nullptr);
}

}  // namespace
