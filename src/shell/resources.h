// Everything loaded once at start-up and held until the program ends.
#pragma once

struct SDL_Surface;
struct BitmapFont;

enum { TILE_IMAGE_SLOTS = 88, SPRITE_IMAGE_SLOTS = 180 };

extern SDL_Surface* TileImages[TILE_IMAGE_SLOTS];
// Only slots 98..179 are used.
extern SDL_Surface* SpriteImages[SPRITE_IMAGE_SLOTS];
extern BitmapFont* gameFont;

int initVideo();   // 0 when the screen could not be opened
void loadImages();
// Makes the font from "font2.bmp"; answers 0 when it cannot be made.
int loadFont();
// Opens the audio device and loads the music and effects; answers 0 when
// the device cannot be opened.
int openAudioDevice();
// The whole start-up: answers the exit status of a failure, or 0.
int startUp(struct World& world);
