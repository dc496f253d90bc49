// The game's own random numbers. The cannons and the boss draw from them, and
// every recorded route and picture depends on the exact sequence, so it is
// computed here rather than taken from the C library: glibc's rand() and
// srand() sequence (the additive feedback generator of random_r, TYPE_3), the
// same on the desktop, the handheld and the browser, whose C libraries each
// have a generator of their own.
#pragma once
#include <cstdint>

void seedGameRandom(unsigned seed);
// 0 .. 2^31 - 1, as glibc's rand().
int gameRandom();

// The generator's whole state, for a tool that saves a game and goes back to
// it: the numbers after a restore are the ones that followed the save.
struct GameRandomState {
    uint32_t state[31];
    int32_t front;
    int32_t rear;
    int32_t seeded;
};
void saveGameRandom(GameRandomState& out);
void restoreGameRandom(const GameRandomState& in);
