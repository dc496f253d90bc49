// One 8-bit copy of a rectangle already clipped: the pixels equal to the
// key are skipped when keyed, and every index goes through map when the two
// palettes differ (null: copied as it is).
#pragma once
#include <cstdint>

struct Blit8 {
    const uint8_t* source;
    int sourcePitch;
    uint8_t* target;
    int targetPitch;
    int w, h;
    bool keyed;
    uint8_t key;
    const uint8_t* map;
};

void blit8(const Blit8& b);
