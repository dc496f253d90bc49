// The game's own random numbers. The cannons and the boss draw from them, and
// every recorded route and picture depends on the exact sequence, so it is
// computed here rather than taken from the C library: glibc's rand() and
// srand() sequence (the additive feedback generator of random_r, TYPE_3), the
// same on the desktop, the handheld and the browser, whose C libraries each
// have a generator of their own.
#pragma once

void seedGameRandom(unsigned seed);
// 0 .. 2^31 - 1, as glibc's rand().
int gameRandom();
