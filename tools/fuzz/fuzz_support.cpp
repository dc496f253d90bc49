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

void fuzzHideBackdrop() { SpriteImages[174] = nullptr; }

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

// The targets' own images and font, made once and put back into the game's
// slots at every input: in the test suite other tests install theirs in
// between, and a target that hid an image must find it again.
static SDL_Surface* fuzzTiles[TILE_IMAGE_SLOTS];
static SDL_Surface* fuzzSprites[SPRITE_IMAGE_SLOTS];
static BitmapFont* fuzzFont = nullptr;

static void makeImages()
{
    // Tiny images: a play frame makes some 300 blits, and what is under test
    // is where the game puts them, not how SDL copies pixels (the image
    // target does that).
    for (int n = 0; n < TILE_IMAGE_SLOTS; n++) fuzzTiles[n] = platformSetWhiteKey(fakeMakeImage(2, 2, n + 1));
    for (int n = 98; n < SPRITE_IMAGE_SLOTS; n++)
        fuzzSprites[n] = platformSetWhiteKey(fakeMakeImage(2, 2, n % 200 + 1));
    fuzzFont = CreateFont(makeFontImage());
    // Levels without a file of their own read as empty maps, quietly.
    for (int level = 1; level <= LEVEL_COUNT; level++) {
        char name[8];
        snprintf(name, sizeof name, "%d", level);
        fuzzWriteFile(name, nullptr, 0);
    }
}

void fuzzSetUpGame()
{
    fuzzEnterScratchFolder();
    platformInitVideo();
    if (!fuzzFont) makeImages();
    fake().recording = false;
    for (int n = 0; n < TILE_IMAGE_SLOTS; n++) TileImages[n] = fuzzTiles[n];
    for (int n = 98; n < SPRITE_IMAGE_SLOTS; n++) SpriteImages[n] = fuzzSprites[n];
    gameFont = fuzzFont;
    menuButtonOverride = pressStart;
    randomSeedOverride = 1;
}
