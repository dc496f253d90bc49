/*
 * Expands a palette index, bits rrrgggbb, into its colour: index 200 gives red 219, green 73, blue
 * 0.
 */
#include "platform/palette.h"

static const uint8_t STEP8[8] = {0, 36, 73, 109, 146, 182, 219, 255};
static const uint8_t STEP4[4] = {0, 85, 170, 255};

PaletteEntry paletteEntry(int index)
{
    PaletteEntry e;
    e.r = STEP8[(index >> 5) & 7];
    e.g = STEP8[(index >> 2) & 7];
    e.b = STEP4[index & 3];
    return e;
}
