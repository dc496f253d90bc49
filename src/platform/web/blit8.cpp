/*
 * Copies the rectangle a Blit8 describes row by row, each side stepping by its own pitch; unkeyed,
 * unmapped rows are one memcpy, others go pixel by pixel.
 */
#include <cstring>
#include "platform/web/blit8.h"

void blit8(const Blit8& b)
{
    const uint8_t* from = b.source;
    uint8_t* to = b.target;
    for (int y = 0; y < b.h; y++, from += b.sourcePitch, to += b.targetPitch) {
        if (!b.keyed && !b.map) {
            memcpy(to, from, (size_t)b.w);
        } else {
            for (int x = 0; x < b.w; x++) {
                uint8_t p = from[x];
                if (b.keyed && p == b.key) continue;
                to[x] = b.map ? b.map[p] : p;
            }
        }
    }
}
