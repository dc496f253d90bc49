// How the SDL platform layers draw: images are made ready once for the
// game's own blitter (platform/blit8.h), and whole-image blits and the fill
// go straight to the screen's pixels. Both platform layers do it through
// these functions, so the tests and tools draw exactly what the game draws,
// and that is exactly what SDL's own calls draw.
#pragma once
#include <SDL/SDL.h>

// The screen's 256 colours (platform/palette.h) as SDL's palette entries.
void screenPaletteColours(SDL_Color colours[256]);

// Puts pure white as the image's colour key and answers the image to use
// from now on: a copy made ready for the game's blitter (the original is
// then freed), or the same image when it cannot be (not 8 bits, another
// palette than the screen's, no memory), which SDL then draws. A null image
// answers null.
[[nodiscard]] SDL_Surface* prepareWhiteKeyed(SDL_Surface* image);
// The same with a colour key of the caller's choosing.
[[nodiscard]] SDL_Surface* prepareKeyed(SDL_Surface* image, Uint32 key);
// Frees an image and what was made for it (any image: prepared or not).
void freeImage(SDL_Surface* image);
// The screen the game draws on: an 8-bit surface that holds the game's
// palette for good. Blits of prepared images onto it take the game's own
// blitter; every other blit is SDL's.
void setDrawingScreen(SDL_Surface* screen);

// Blits the whole image with its top left corner at (x, y), the same as
// SDL_BlitSurface(image, nullptr, screen, &at), with the position taken as
// SDL's 16-bit rectangle holds it. Where SDL draws, the clip is made here
// (a few comparisons, the ones SDL makes) and SDL's blitter gets the
// rectangles SDL would have made.
void blitWhole(SDL_Surface* image, int x, int y, SDL_Surface* screen);

// Fills the surface's clip rectangle with one colour, the same as
// SDL_FillRect(surface, nullptr, colour). An 8-bit surface that needs no
// lock is filled here: SDL's own fill of the screen costs about twice as
// many instructions.
void fillWhole(SDL_Surface* surface, Uint32 colour);

// The memory the prepared images hold for the blitter (beyond their pixels).
size_t preparedImageBytes();

// A copy of an 8-bit surface of up to 320 x 200 pixels, aside from it.
struct KeptPicture {
    Uint8 pixels[320 * 200];
    bool kept;
};
// Copies the surface into the keeper, or trades the two; a surface of
// another size or depth is left alone.
void keepPicture(SDL_Surface* surface, KeptPicture& keeper);
void swapPicture(SDL_Surface* surface, KeptPicture& keeper);
