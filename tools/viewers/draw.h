// Small drawing helpers shared by the two viewer tools: 24-bit canvases,
// image loading with the game's colour key, outlines and a tiny font.
#pragma once

#include <SDL.h>

#include <map>
#include <string>

namespace viewers {

struct Rgb {
    Uint8 r, g, b;
};

// A 24-bit canvas; the game's 8-bit images blit onto it with their own
// palettes, so the sheet shows exactly the colours in the files.
SDL_Surface* makeCanvas(int w, int h, Rgb fill);

// Loads an image from the current folder with pure white as the colour key,
// the way the game shows it. Returns nullptr (and no message) when the file
// is missing or unreadable; the caller draws a labelled placeholder.
SDL_Surface* loadImage(const std::string& file);

void fillRect(SDL_Surface* s, int x, int y, int w, int h, Rgb c);
void outline(SDL_Surface* s, int x, int y, int w, int h, Rgb c);
void dashedOutline(SDL_Surface* s, int x, int y, int w, int h, Rgb c);
void blit(SDL_Surface* img, SDL_Surface* dst, int x, int y);

// Text in a 3x5 pixel font (digits, capitals, a few signs) with a dark
// one-pixel border so it reads on any background. Returns the width drawn.
int textWidth(const std::string& text);
int drawText(SDL_Surface* s, int x, int y, const std::string& text, Rgb c);
constexpr int kTextHeight = 7;  // glyph plus its border

// Writes a 24-bit BMP; prints a message and returns false on failure.
bool save(SDL_Surface* s, const std::string& file);

// Caches loaded images by file name; frees them at the end.
class ImageCache {
public:
    ~ImageCache();
    SDL_Surface* get(const std::string& file);

private:
    std::map<std::string, SDL_Surface*> images_;
};

}  // namespace viewers
