// A look at an image file's header before SDL's loader sees it.
#pragma once

struct SDL_RWops;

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
