#include "fuzz_support.h"
#include <SDL/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <sys/stat.h>
#include "font/sfont.h"
#include "platform/fake_platform.h"
#include "platform/sdl_drawing.h"
#include "core/world.h"
#include "core/input.h"
#include "core/resources.h"
#include "world/level.h"

static World theWorld;

World& fuzzWorld() { return theWorld; }

void fuzzFreeImage(SDL_Surface* image)
{
    if (!image) return;
    fake().imageNames.erase(image);
    freeImage(image);
}

// Kept reachable, so the leak check does not count it: a global the
// compiler cannot drop, unlike a static that is never read.
SDL_Surface* fuzzHiddenBackdrop = nullptr;

void fuzzHideBackdrop()
{
    if (SpriteImages[174]) fuzzHiddenBackdrop = SpriteImages[174];
    SpriteImages[174] = nullptr;
}

// Every screen outside play is closed at its first reading, as a player
// pressing Start at once would.
static int pressStart() { return MENU_SELECT; }

static SDL_Surface* makeFontImage()
{
    // 95 one-pixel magenta marker runs with 3-pixel gaps: 94 glyphs.
    SDL_Surface* image = fakeMakeImage(95 * 4, 8, 0);
    Uint8* pixels = (Uint8*)image->pixels;
    for (int k = 0; k < 95; k++) pixels[k * 4] = 227;
    return image;
}

void fuzzSetUpGame()
{
    static bool done = false;
    if (done) return;
    done = true;
    fuzzEnterScratchFolder();
    fake().recording = false;
    platformInitVideo();
    // Tiny images: a play frame makes some 300 blits, and what is under test
    // is where the game puts them, not how SDL copies pixels (the image
    // target does that).
    for (int n = 0; n < TILE_IMAGE_SLOTS; n++) TileImages[n] = fakeMakeImage(2, 2, n + 1);
    for (int n = 98; n < SPRITE_IMAGE_SLOTS; n++) SpriteImages[n] = fakeMakeImage(2, 2, n % 200 + 1);
    for (int n = 0; n < TILE_IMAGE_SLOTS; n++) TileImages[n] = platformSetWhiteKey(TileImages[n]);
    for (int n = 98; n < SPRITE_IMAGE_SLOTS; n++) SpriteImages[n] = platformSetWhiteKey(SpriteImages[n]);
    if (!gameFont) gameFont = CreateFont(makeFontImage());
    // Levels without a file of their own read as empty maps, quietly.
    for (int level = 1; level <= LEVEL_COUNT; level++) {
        char name[8];
        snprintf(name, sizeof name, "%d", level);
        fuzzWriteFile(name, nullptr, 0);
    }
    menuButtonOverride = pressStart;
    randomSeedOverride = 1;
}
