#include <SDL/SDL.h>
// The bounds checks of GetPixel stay in release builds too.
#undef NDEBUG
#include <cassert>
#include <cstdlib>
#include <cstring>
#include "font/sfont.h"
#include "platform/sdl_drawing.h"

// Every glyph is also kept as an image of its own, cut from the font image
// with the font's key and made ready for the platform's blitter. Drawing a
// glyph as part of the font image makes SDL test each pixel against the key;
// the glyph's own image is drawn a row at a time. The pixels drawn are the
// same. A font whose glyphs cannot be
// cut (not 8 bits, no room in the table) is drawn from its image.
namespace {
struct GlyphImages {
    const BitmapFont* font;
    SDL_Surface* glyph[256];
    int offset[256];   // where the glyph's image starts right of its copied area
};
GlyphImages glyphTable[4];

GlyphImages* glyphsOf(const BitmapFont* font)
{
    for (GlyphImages& g : glyphTable)
        if (g.font == font) return &g;
    return nullptr;
}

void dropGlyphs(const BitmapFont* font)
{
    GlyphImages* g = glyphsOf(font);
    if (!g) return;
    for (SDL_Surface*& s : g->glyph) {
        freeImage(s);
        s = nullptr;
    }
    g->font = nullptr;
}
}  // namespace

Uint32 GetPixel(SDL_Surface* Surface, Sint32 X, Sint32 Y)
{
    assert(X>=0);
    assert(X<Surface->w);
    int bytes = Surface->format->BytesPerPixel;
    Uint8* row = (Uint8*)Surface->pixels + Y * Surface->pitch;
    switch (bytes) {
    case 1:
        return row[X];
    case 2:
        return ((Uint16*)Surface->pixels)[Y * Surface->pitch / 2 + X];
    case 3: {
        Uint8* p = row + 3 * X;
        Uint8 r = p[Surface->format->Rshift / 8];
        Uint8 g = p[Surface->format->Gshift / 8];
        Uint8 b = p[Surface->format->Bshift / 8];
        return SDL_MapRGB(Surface->format, r, g, b);
    }
    case 4:
        return ((Uint32*)Surface->pixels)[Y * Surface->pitch / 4 + X];
    default:
        return 0xFFFFFFFFu;
    }
}

static bool hasGlyph(const BitmapFont* font, int c, int* index);

// The area DrawText copies for a glyph, clipped to the image as SDL clips a
// source rectangle.
static void cutGlyphs(const BitmapFont* font, Uint32 key)
{
    SDL_Surface* image = font->image;
    // A font let go without FreeFont may have left its glyphs under this
    // address; they are not this font's.
    dropGlyphs(font);
    GlyphImages* g = glyphsOf(nullptr);
    if (!g || image->format->BitsPerPixel != 8 || !image->format->palette) return;
    g->font = font;
    const int* s = font->spans;
    SDL_LockSurface(image);
    for (int c = 0; c < 256; c++) {
        int index;
        if (!hasGlyph(font, c, &index)) continue;
        int left = (s[index] + s[index - 1]) / 2;
        int right = (s[index + 2] + s[index + 1]) / 2;
        int x0 = left < 0 ? 0 : left, x1 = right > image->w ? image->w : right;
        int w = x1 - x0, h = image->h - 1;
        if (w <= 0 || h <= 0) continue;
        SDL_Surface* glyph = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
        if (!glyph) continue;
        SDL_SetColors(glyph, image->format->palette->colors, 0, image->format->palette->ncolors);
        for (int y = 0; y < h; y++)
            memcpy((Uint8*)glyph->pixels + y * glyph->pitch, (Uint8*)image->pixels + (y + 1) * image->pitch + x0,
                   (size_t)w);
        g->glyph[c] = prepareKeyed(glyph, key);
        g->offset[c] = x0 - left;
    }
    SDL_UnlockSurface(image);
}

BitmapFont* CreateFont(SDL_Surface* image)
{
    if (!image) return nullptr;
    BitmapFont* font = (BitmapFont*)calloc(1, sizeof(BitmapFont));
    if (!font) return nullptr;
    font->image = image;
    SDL_LockSurface(image);
    Uint32 marker = SDL_MapRGB(image->format, 255, 0, 255);
    int x = 0, i = 0;
    // The table holds 256 runs; an image with more is outside the format and
    // the scan stops where the table ends.
    while (x < image->w && i < 512) {
        if (GetPixel(image, x, 0) == marker) {
            font->spans[i++] = x;
            while (x < image->w && GetPixel(image, x, 0) == marker) x++;
            font->spans[i++] = x;
        }
        x++;
    }
    font->spanCount = i;
    font->lastColumn = x - 1;
    Uint32 key = GetPixel(image, 0, image->h - 1);
    SDL_UnlockSurface(image);
    SDL_SetColorKey(image, SDL_SRCCOLORKEY, key);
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
    const GlyphImages* glyphs = glyphsOf(font);
    int pen = x;
    for (const unsigned char* p = (const unsigned char*)text; *p && pen <= dest->w; p++) {
        int index;
        if (!hasGlyph(font, *p, &index)) {
            pen += spaceWidth(font);
            continue;
        }
        int left = (s[index] + s[index - 1]) / 2;
        int right = (s[index + 2] + s[index + 1]) / 2;
        SDL_Rect source;
        source.x = (Sint16)left;
        source.y = 1;
        source.w = (Uint16)(right - left);
        source.h = (Uint16)(font->image->h - 1);
        SDL_Rect target;
        // The glyph starts half its left marker gap left of the pen, the
        // half cut toward zero as a float conversion would cut it; in whole
        // numbers, so the frame needs no floating point (which the handheld
        // only emulates).
        target.x = (Sint16)((2 * (long long)pen - (s[index] - s[index - 1])) / 2);
        target.y = (Sint16)y;
        if (glyphs && glyphs->glyph[*p])
            blitWhole(glyphs->glyph[*p], target.x + glyphs->offset[*p], target.y, dest);
        else if (!glyphs)
            SDL_BlitSurface(font->image, &source, dest, &target);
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

int TextHeight(const BitmapFont* font) { return font->image->h - 1; }

void DrawTextCentred(SDL_Surface* dest, const BitmapFont* font, int y, const char* text)
{
    DrawText(dest, font, dest->w / 2 - TextWidth(font, text) / 2, y, text);
}

void FreeFont(BitmapFont* font)
{
    if (!font) return;
    dropGlyphs(font);
    SDL_FreeSurface(font->image);
    free(font);
}
