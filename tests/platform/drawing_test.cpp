// The platform layers' drawing must draw exactly what SDL's own calls draw:
// the clip of a whole-image blit at every kind of edge, the fill, and the
// game's own blitter for prepared images (keyed or not, every width, every
// alignment of the target) against SDL's keyed blit of the plain image.
#include <gtest/gtest.h>
#include <SDL/SDL.h>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "platform/blit8.h"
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
    struct Case {
        int x, y;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0}, {100, 50}, {-1, 0}, {-15, 3}, {-16, 3}, {-40, 3}, {310, 180}, {304, 174}, {319, 199},
        {320, 10}, {10, 200}, {5, -25}, {5, -26}, {-15, -25},
        // Positions are SDL's 16-bit numbers: 65536 + 100 lands at 100.
        {65536 + 100, 40}, {40, -65536 + 30},
    };
    // clang-format on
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
        for (int i = 0; i < whitePixels; i++)
            ((Uint8*)original->pixels)[(i * 37) % 256 / 16 * original->pitch + (i * 37) % 16] = white;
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
        freeImage(prepared);
    }
    EXPECT_EQ(prepareWhiteKeyed(nullptr), nullptr);
}

// An image of the given size with white pixels scattered by a pattern:
// none, a few, rows and columns of them, or all.
SDL_Surface* patterned(int w, int h, int pattern)
{
    SDL_Surface* s = surface(w, h);
    Uint8 white = (Uint8)SDL_MapRGB(s->format, 255, 255, 255);
    Uint8* p = (Uint8*)s->pixels;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            bool clear = pattern == 1   ? (x * 7 + y * 3) % 5 == 0
                         : pattern == 2 ? x == 0 || x == w - 1 || y % 3 == 0
                                        : pattern == 3;
            if (clear) p[y * s->pitch + x] = white;
        }
    return s;
}

// On the game's screen a prepared image goes through the game's blitter; it
// must draw what SDL draws with the plain keyed image, for every width (the
// row methods change at 4, 8 and 16 bytes), at every alignment of the target
// column, cut by every edge of the screen and by a clip rectangle whose
// edges are not on word boundaries.
TEST(SdlDrawing, TheGamesBlitterDrawsWhatSdlDraws)
{
    SDL_Surface* screen = platformScreen();
    SDL_Surface* sdl = surface(320, 200);
    SDL_Surface* background = surface(320, 200);
    const SDL_Rect clips[] = {{0, 0, 320, 200}, {21, 30, 57, 41}};
    for (const SDL_Rect& clip : clips)
        for (int w : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 23, 32, 33, 40})
            for (int pattern = 0; pattern < 4; pattern++) {
                SDL_Surface* original = patterned(w, 11, pattern);
                SDL_Surface* keyed = SDL_ConvertSurface(original, original->format, 0);
                SDL_SetColorKey(keyed, SDL_SRCCOLORKEY, SDL_MapRGB(keyed->format, 255, 255, 255));
                SDL_Surface* prepared = prepareWhiteKeyed(original);
                SDL_Rect whole = {0, 0, 320, 200};
                SDL_SetClipRect(screen, &whole);
                SDL_SetClipRect(sdl, &whole);
                SDL_BlitSurface(background, nullptr, screen, nullptr);
                SDL_BlitSurface(background, nullptr, sdl, nullptr);
                SDL_Rect c = clip;
                SDL_SetClipRect(screen, &c);
                SDL_SetClipRect(sdl, &c);
                for (int x = -w - 1; x < 325; x += (x > 4 && x < 300 && (x < 15 || x > 80) ? 37 : 1)) {
                    int y = (x * 5) % 215 - 12;
                    blitWhole(prepared, x, y, screen);
                    SDL_Rect at;
                    at.x = (Sint16)x;
                    at.y = (Sint16)y;
                    SDL_BlitSurface(keyed, nullptr, sdl, &at);
                }
                SDL_SetClipRect(screen, &whole);
                SDL_SetClipRect(sdl, &whole);
                EXPECT_TRUE(samePixels(screen, sdl)) << "width " << w << ", pattern " << pattern << ", clip " << clip.x;
                SDL_FreeSurface(keyed);
                freeImage(prepared);
            }
    SDL_FreeSurface(sdl);
    SDL_FreeSurface(background);
}

// The blitter on its own, as a platform without SDL uses it: a buffer whose
// start and pitch are not multiples of 4, and the 16-bit positions.
TEST(Blit8, DrawsOnAnyBufferWithSdlsPositions)
{
    const int w = 13, h = 5, key = 7;
    Uint8 pixels[w * h];
    for (int i = 0; i < w * h; i++) pixels[i] = (Uint8)(i % 3 == 0 ? key : 100 + i);
    Blit8Image image;
    ASSERT_EQ(blit8Prepare(image, pixels, w, w, h, key), 1);
    EXPECT_EQ(image.opaque, 0);
    const int pitch = 41, rows = 12;
    for (int start = 0; start < 4; start++) {
        std::vector<Uint8> buffer(start + pitch * rows, 1);
        Blit8Target target{buffer.data() + start, pitch, {3, 2, 33, 9}};
        struct Place {
            int x, y, drawnX, drawnY;
        };
        const Place places[] = {{-5, -2, -5, -2}, {0, 0, 0, 0},   {3, 1, 3, 1},
                                {4, 5, 4, 5},     {5, 8, 5, 8},   {10, 3, 10, 3},
                                {30, 4, 30, 4},   {34, 9, 34, 9}, {65536 + 12, -65536 + 6, 12, 6}};
        for (const Place& at : places) blit8(image, at.x, at.y, target);
        std::vector<Uint8> expected(start + pitch * rows, 1);
        for (const Place& at : places)
            for (int r = 0; r < h; r++)
                for (int c = 0; c < w; c++) {
                    int tx = at.drawnX + c, ty = at.drawnY + r;
                    Uint8 p = pixels[r * w + c];
                    if (p != key && tx >= 3 && tx < 36 && ty >= 2 && ty < 11) expected[start + ty * pitch + tx] = p;
                }
        EXPECT_EQ(buffer, expected) << "buffer start " << start;
    }
    blit8Release(image);
    EXPECT_EQ(image.memory, nullptr);
    Blit8Image none;
    EXPECT_EQ(blit8Prepare(none, pixels, w, 0, h, key), 0);
}

// The fill sets the clip rectangle and nothing else, whether its rows
// follow each other in memory (the whole screen) or not.
TEST(Blit8, FillSetsTheClipRectangleOnly)
{
    const int pitch = 300, rows = 7;
    const Blit8Clip clips[] = {{0, 0, 300, 7}, {0, 2, 300, 3}, {5, 1, 290, 6}, {17, 3, 1, 1}, {4, 4, 0, 2}};
    for (const Blit8Clip& clip : clips) {
        std::vector<Uint8> buffer(pitch * rows, 1);
        blit8Fill(Blit8Target{buffer.data(), pitch, clip}, 9);
        for (int y = 0; y < rows; y++)
            for (int x = 0; x < pitch; x++) {
                bool inside = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
                ASSERT_EQ(buffer[y * pitch + x], inside ? 9 : 1) << x << ", " << y << " in clip " << clip.x;
            }
    }
}

// An image with another palette than the screen's is left to SDL, which
// maps its colours; it still draws what SDL draws.
TEST(SdlDrawing, AnImageOfAnotherPaletteIsLeftToSdl)
{
    SDL_Surface* original = surface(16, 16);
    SDL_Color red = {255, 0, 0, 0};
    SDL_SetColors(original, &red, 5, 1);
    SDL_Surface* prepared = prepareWhiteKeyed(original);
    EXPECT_EQ(prepared, original);
    SDL_Surface* screen = platformScreen();
    SDL_Surface* sdl = surface(320, 200);
    SDL_BlitSurface(sdl, nullptr, screen, nullptr);
    blitWhole(prepared, 10, 10, screen);
    SDL_Rect at = {10, 10, 0, 0};
    SDL_BlitSurface(prepared, nullptr, sdl, &at);
    EXPECT_TRUE(samePixels(screen, sdl));
    freeImage(prepared);
    SDL_FreeSurface(sdl);
}

}  // namespace
