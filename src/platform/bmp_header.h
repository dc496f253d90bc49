// A look at an image file's header before SDL's loader sees it, and the
// loading of the game's pictures within their limits.
#pragma once
#include <cstdint>

struct SDL_RWops;
struct SDL_Surface;

// The largest side an image may claim. The game's pictures are a few
// hundred pixels at most; the loader trusts a header's size and would
// allocate gigabytes for a small damaged file, so anything past this is
// treated as unreadable.
enum { BMP_SIDE_LIMIT = 4096 };

// Reads the file and information headers (a bounded read) and answers
// whether the loader may be given the stream: a whole header, a width of
// 1..BMP_SIDE_LIMIT, a height of 1..BMP_SIDE_LIMIT either way up, at most
// 32 bits a pixel. The stream is put back at its start.
bool bmpHeaderWithinLimits(SDL_RWops* stream);

// The bytes of pixels the loader makes of the picture the header describes
// (rows of at least one byte a pixel, padded to four bytes), or -1 where
// bmpHeaderWithinLimits answers no. The stream is put back at its start.
int64_t bmpPixelBytes(SDL_RWops* stream);

// All pictures loaded together may take this many bytes of pixels. The
// game's own need about 254 KB; the side limit alone would let 143 damaged
// files of a kilobyte each claim 2.3 GB.
enum { IMAGE_BUDGET_BYTES = 32 << 20 };

// Loads a BMP file as SDL's loader does, but only a regular file, only with
// a header within the limits and only while its pixels fit in what is left
// of the budget; both checks come before anything is decoded. Answers
// nullptr otherwise.
SDL_Surface* loadBmpWithinLimits(const char* name);

// Gives back the whole budget: the pictures loaded so far are forgotten.
void resetImageBudget();
