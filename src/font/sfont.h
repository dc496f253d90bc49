// SFont: a proportional bitmap font cut out of one image. Runs of magenta on
// the image's top row mark where each glyph begins and ends.
#pragma once
#include <cstdint>

struct SDL_Surface;

struct BitmapFont {
    SDL_Surface* image;
    int32_t spans[512];
    int32_t lastColumn;
    int32_t spanCount;   // entries of spans that the scan set
};

uint32_t GetPixel(SDL_Surface* surface, int32_t x, int32_t y);
BitmapFont* CreateFont(SDL_Surface* image);
void DrawText(SDL_Surface* dest, const BitmapFont* font, int x, int y, const char* text);
int TextWidth(const BitmapFont* font, const char* text);
int TextHeight(const BitmapFont* font);
void DrawTextCentred(SDL_Surface* dest, const BitmapFont* font, int y, const char* text);
void FreeFont(BitmapFont* font);
