// SFont: a proportional bitmap font cut out of one image. Runs of magenta on
// the image's top row mark where each glyph begins and ends.
#pragma once
#include <cstdint>
#include "platform/font_image.h"

struct SDL_Surface;

struct BitmapFont {
    SDL_Surface* image;
    int32_t spans[512];
    int32_t lastColumn;
    int32_t spanCount;  // entries of spans that the scan set
    // Every glyph is also kept as an image of its own, cut from the font
    // image with the font's key and made ready for the platform's blitter.
    // Drawing a glyph as part of the font image makes SDL test each pixel
    // against the key; the glyph's own image is drawn a row at a time. The
    // pixels drawn are the same. A font whose image is not 8 bits with a
    // palette has no glyph images and is drawn from its image.
    uint8_t hasGlyphImages;
    SDL_Surface* glyph[256];   // null where a glyph could not be cut: it draws nothing
    int32_t glyphOffset[256];  // where the glyph's image starts right of its copied area
};

BitmapFont* CreateFont(SDL_Surface* image);
void DrawText(SDL_Surface* dest, const BitmapFont* font, int x, int y, const char* text);
int TextWidth(const BitmapFont* font, const char* text);
int TextHeight(const BitmapFont* font);
void DrawTextCentred(SDL_Surface* dest, const BitmapFont* font, int y, const char* text);
void FreeFont(BitmapFont* font);
