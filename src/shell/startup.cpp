/*
 * Loads the images into the sprite and tile slots, builds the font, opens audio, and runs the
 * start-up in a fixed order. startUp brings up video and the images first, then the font, then
 * resets the world with newGame and seeds the random numbers. Sound comes last and only on
 * request. It answers 1 at the first failure and 0 when all went well.
 */
#include <cstdio>
#include "shell/startup.h"
#include "shell/resets.h"
#include "core/resources.h"
#include "core/world.h"
#include "platform/platform.h"
#include "font/sfont.h"
#include "sound/sound.h"

static SDL_Surface* loadNumbered(int n)
{
    char name[16];
    // Image 42, for example, is read from "42.bmp".
    snprintf(name, sizeof name, "%d.bmp", n);
    return platformLoadImage(name);
}

// slot is the index into SpriteImages that the file fills.
struct NamedImage {
    int slot;
    const char* file;
};

// The named images, in the order they are loaded.
// clang-format off
static const NamedImage NAMED_IMAGES[] = {
    {170, "menu1.bmp"}, {171, "menu2.bmp"}, {172, "menu3.bmp"}, {173, "menu4.bmp"},
    {174, "back.bmp"}, {175, "instructions.bmp"}, {176, "about.bmp"},
    {177, "gameover.bmp"}, {178, "levelfinished.bmp"}, {179, "logo.bmp"},
    {99, "dorvane.bmp"}, {98, "98.bmp"},
};
// clang-format on

void loadImages()
{
    // Every image is loaded first; white is made see-through only in the second pass below, and
    // each keyed surface is stored back in its slot.
    for (int n = 0; n < TILE_IMAGE_SLOTS; n++)
        if (isLoadedTileSlot(n)) TileImages[n] = loadNumbered(n);
    for (int n = 100; n <= 146; n++) SpriteImages[n] = loadNumbered(n);
    for (const NamedImage& image : NAMED_IMAGES) SpriteImages[image.slot] = platformLoadImage(image.file);
    for (int n = 150; n <= 167; n++) SpriteImages[n] = loadNumbered(n);

    // A missing image leaves its slot empty and gets no key.
    for (int n = 0; n < TILE_IMAGE_SLOTS; n++)
        if (isLoadedTileSlot(n)) TileImages[n] = platformSetWhiteKey(TileImages[n]);
    // 165 is loaded but never keyed: it is never drawn either.
    for (int n = 150; n <= 164; n++) SpriteImages[n] = platformSetWhiteKey(SpriteImages[n]);
    SpriteImages[166] = platformSetWhiteKey(SpriteImages[166]);
    SpriteImages[167] = platformSetWhiteKey(SpriteImages[167]);
    for (int n = 170; n <= 179; n++) SpriteImages[n] = platformSetWhiteKey(SpriteImages[n]);
    SpriteImages[99] = platformSetWhiteKey(SpriteImages[99]);
    SpriteImages[98] = platformSetWhiteKey(SpriteImages[98]);
    for (int n = 100; n <= 146; n++) SpriteImages[n] = platformSetWhiteKey(SpriteImages[n]);
}

int initVideo()
{
    // A nonzero answer from the platform means failure; images are loaded only once the screen is
    // open.
    if (platformInitVideo() != 0) return 0;
    loadImages();
    platformHideCursor();
    return 1;
}

int loadFont()
{
    // gameFont stays null when the font cannot be made, which is what the answer reports.
    gameFont = CreateFont(platformLoadFontImage("font2.bmp"));
    return gameFont != nullptr;
}

int openAudioDevice()
{
    // Sounds are loaded only once the device is open.
    if (platformOpenAudio() != 0) return 0;
    loadSounds();
    return 1;
}

int startUp(World& world, bool withSound)
{
    if (!initVideo()) return 1;
    if (!loadFont()) {
        fputs("An error occured while loading the font.", stderr);
        return 1;
    }
    newGame(world);
    seedRandom();
    // playing is set to 0 after the reset, whatever newGame left there.
    world.gs.playing = 0;
    // Without sound the device is never opened.
    if (withSound && !openAudioDevice()) {
        puts("Unable to open audio!");
        // Flushing stdout first keeps this line ahead of the stderr hint on a shared terminal.
        fflush(stdout);
        fputs("Start the game with --nosound to play without sound.\n", stderr);
        return 1;
    }
    return 0;
}
