// Any image slot: the bytes are an image file, loaded and keyed as start-up
// loads and keys the game's images, then blitted at the edges of the 8-bit
// 320 x 200 screen and beyond them.
#include <SDL/SDL.h>
#include "fuzz_support.h"
#include "platform/platform.h"
#include "platform/bmp_header.h"

KAVRIN_FUZZ_TARGET(image)
{
    fuzzEnterScratchFolder();
    platformInitVideo();
    resetImageBudget();
    fuzzWriteFile("image.bmp", data, size);
    SDL_Surface* image = platformLoadImage("image.bmp");
    if (!image) return 0;
    image = platformSetWhiteKey(image);
    int w = image->w, h = image->h;
    const int xs[] = {-w, -w + 1, -1, 0, 1, 320 - w, 319, 320, -32768, 32767};
    const int ys[] = {-h, -h + 1, -1, 0, 1, 200 - h, 199, 200, -32768, 32767};
    for (int x : xs)
        for (int y : ys) platformBlit(image, x, y);
    fuzzFreeImage(image);
    return 0;
}
