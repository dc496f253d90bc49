#include <cstdlib>
#include "font/sfont.h"

static bool hasGlyph(const BitmapFont* font, int c, int* index);

// The area DrawText copies for a glyph, clipped to the image as SDL clips a
// source rectangle.
static void cutGlyphs(BitmapFont* font, uint32_t key)
{
    SDL_Surface* image = font->image;
    if (!isPalettedImage(image)) return;
    font->hasGlyphImages = 1;
    const int* s = font->spans;
    int imageW = imageWidth(image);
    lockImage(image);
    for (int c = 0; c < 256; c++) {
        int index;
        if (!hasGlyph(font, c, &index)) continue;
        int left = (s[index] + s[index - 1]) / 2;
        int right = (s[index + 2] + s[index + 1]) / 2;
        int x0 = left < 0 ? 0 : left, x1 = right > imageW ? imageW : right;
        int w = x1 - x0, h = imageHeight(image) - 1;
        if (w <= 0 || h <= 0) continue;
        font->glyph[c] = cutKeyedImage(image, x0, 1, w, h, key);
        font->glyphOffset[c] = x0 - left;
    }
    unlockImage(image);
}

BitmapFont* CreateFont(SDL_Surface* image)
{
    if (!image) return nullptr;
    BitmapFont* font = (BitmapFont*)calloc(1, sizeof(BitmapFont));
    if (!font) return nullptr;
    font->image = image;
    int w = imageWidth(image);
    lockImage(image);
    uint32_t marker = imageColour(image, 255, 0, 255);
    int x = 0, i = 0;
    // The table holds 256 runs; an image with more is outside the format and
    // the scan stops where the table ends.
    while (x < w && i < 512) {
        if (GetPixel(image, x, 0) == marker) {
            font->spans[i++] = x;
            while (x < w && GetPixel(image, x, 0) == marker) x++;
            font->spans[i++] = x;
        }
        x++;
    }
    font->spanCount = i;
    font->lastColumn = x - 1;
    uint32_t key = GetPixel(image, 0, imageHeight(image) - 1);
    unlockImage(image);
    setImageKey(image, key);
    cutGlyphs(font, key);
    return font;
}

static int spaceWidth(const BitmapFont* font) { return font->spans[2] - font->spans[1]; }

// A glyph index is drawable when the runs around it were found; any other
// character (a space, a code below "!", one past the font's last glyph)
// moves the pen like a space.
static bool hasGlyph(const BitmapFont* font, int c, int* index)
{
    *index = 2 * c - 65;
    if (c == ' ' || *index < 0 || *index > font->lastColumn) return false;
    return *index + 2 < font->spanCount;
}

void DrawText(SDL_Surface* dest, const BitmapFont* font, int x, int y, const char* text)
{
    if (!text || !font) return;
    const int* s = font->spans;
    int pen = x;
    int destW = imageWidth(dest);
    for (const unsigned char* p = (const unsigned char*)text; *p && pen <= destW; p++) {
        int index;
        if (!hasGlyph(font, *p, &index)) {
            pen += spaceWidth(font);
            continue;
        }
        int left = (s[index] + s[index - 1]) / 2;
        int right = (s[index + 2] + s[index + 1]) / 2;
        // The glyph starts half its left marker gap left of the pen, the
        // half cut toward zero as a float conversion would cut it; in whole
        // numbers, so the frame needs no floating point (which the handheld
        // only emulates). The position is taken as SDL's 16-bit rectangle
        // holds it.
        int targetX = (int16_t)((2 * (long long)pen - (s[index] - s[index - 1])) / 2);
        int targetY = (int16_t)y;
        if (font->hasGlyphImages) {
            if (font->glyph[*p]) drawWholeImage(font->glyph[*p], targetX + font->glyphOffset[*p], targetY, dest);
        } else {
            drawImagePart(font->image, left, 1, right - left, imageHeight(font->image) - 1, dest, targetX, targetY);
        }
        pen += s[index + 1] - s[index];
    }
}

int TextWidth(const BitmapFont* font, const char* text)
{
    if (!text || !font) return 0;
    int width = 0;
    for (const unsigned char* p = (const unsigned char*)text; *p; p++) {
        int index;
        if (hasGlyph(font, *p, &index))
            width += font->spans[index + 1] - font->spans[index];
        else
            width += spaceWidth(font);
    }
    return width;
}

int TextHeight(const BitmapFont* font) { return imageHeight(font->image) - 1; }

void DrawTextCentred(SDL_Surface* dest, const BitmapFont* font, int y, const char* text)
{
    DrawText(dest, font, imageWidth(dest) / 2 - TextWidth(font, text) / 2, y, text);
}

void FreeFont(BitmapFont* font)
{
    if (!font) return;
    for (SDL_Surface* glyph : font->glyph) dropImage(glyph);
    dropImage(font->image);
    free(font);
}
