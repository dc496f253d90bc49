// How a loaded image is made ready to draw with pure white transparent. Both
// platform layers do it through this one function, so the tests and tools
// draw exactly what the game draws.
#pragma once
#include <SDL/SDL.h>

// Answers the image to use from now on: the same one, or a converted copy
// (the original is then freed). A null image answers null.
[[nodiscard]] SDL_Surface* prepareWhiteKeyed(SDL_Surface* image);


// Blits the whole image with its top left corner at (x, y) on the screen,
// the same as SDL_BlitSurface(image, nullptr, screen, &at), with the
// position taken as SDL's 16-bit rectangle holds it. SDL_BlitSurface spends
// about as much on clipping a 16 x 16 tile as on copying it; here the clip
// against the screen's clip rectangle is a few comparisons (the ones SDL
// makes), a blit that lands outside the screen costs nothing more, and one
// that lands goes straight to SDL's blitter with the rectangles SDL would
// have made.
inline void blitWhole(SDL_Surface* image, int x, int y, SDL_Surface* screen)
{
    const SDL_Rect& clip = screen->clip_rect;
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

// Fills the surface's clip rectangle with one colour, the same as
// SDL_FillRect(surface, nullptr, colour). For an 8-bit surface that needs no
// lock the rows are set here, one memset each: SDL's own fill of the screen
// costs about twice as many instructions. (One memset over the whole screen
// is counted worse still: the C library switches to a string instruction
// that the instruction count sees once per byte.)
void fillWhole(SDL_Surface* surface, Uint32 colour);
