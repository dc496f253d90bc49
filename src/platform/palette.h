// The screen's fixed 256-colour palette: 3 bits red, 3 green, 2 blue.
#pragma once
#include <cstdint>

struct PaletteEntry {
    uint8_t r, g, b;
};
PaletteEntry paletteEntry(int index);
