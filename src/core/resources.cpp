/*
 * Holds the images and font that start-up loads, and names which slot numbers it loads.
 */
#include "core/resources.h"

SDL_Surface* TileImages[TILE_IMAGE_SLOTS];
SDL_Surface* SpriteImages[SPRITE_IMAGE_SLOTS];
BitmapFont* gameFont = nullptr;

// Tile slots 18..20 and 42..60 get no image.
int isLoadedTileSlot(int n) { return (n >= 0 && n <= 17) || (n >= 21 && n <= 41) || (n >= 61 && n <= 87); }

// 147..149 and 168..169 have no image; 98 and 99 are named screens.
int isLoadedSpriteSlot(int n)
{
    return (n >= 98 && n <= 146) || (n >= 150 && n <= 167) || (n >= 170 && n < SPRITE_IMAGE_SLOTS);
}
