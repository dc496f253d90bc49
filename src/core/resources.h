// Everything loaded once at start-up and held until the program ends: the
// image slots and the font. shell/startup.cpp fills them.
#pragma once

struct SDL_Surface;
struct BitmapFont;

enum { TILE_IMAGE_SLOTS = 88, SPRITE_IMAGE_SLOTS = 180 };

// Sprite slots drawn by more than one subsystem.
enum { IMAGE_HERO_STANDING = 100, IMAGE_HOOK = 126, IMAGE_FLAG = 144 };

extern SDL_Surface* TileImages[TILE_IMAGE_SLOTS];
// Only slots 98..179 are used.
extern SDL_Surface* SpriteImages[SPRITE_IMAGE_SLOTS];
extern BitmapFont* gameFont;

// The one list of the slots that start-up loads an image into; the others
// stay empty and draw nothing.
int isLoadedTileSlot(int n);
int isLoadedSpriteSlot(int n);
