/*
 * Drawing on SDL surfaces for the viewer tools. Canvases are 24-bit surfaces filled with one
 * colour, and images are BMPs with white as the colour key. The rectangle and pixel helpers clip
 * to the surface before calling SDL, so callers may draw partly off the edge. Text comes from a
 * table of 3x5 glyphs drawn in two passes: a dark halo first, then the ink. ImageCache owns every
 * surface it loads, remembers failed loads as null, and frees the loaded surfaces when it is
 * destroyed.
 */
#include "draw.h"

#include <cstdio>
#include <cstring>

namespace viewers {

namespace {

// 3x5 glyphs, one string of 15 cells per character, rows top to bottom.
struct Glyph {
    char ch;
    const char* bits;
};
// clang-format off
const Glyph kFont[] = {
    {'0', "###" "#.#" "#.#" "#.#" "###"}, {'1', ".#." "##." ".#." ".#." "###"},
    {'2', "###" "..#" "###" "#.." "###"}, {'3', "###" "..#" ".##" "..#" "###"},
    {'4', "#.#" "#.#" "###" "..#" "..#"}, {'5', "###" "#.." "###" "..#" "###"},
    {'6', "###" "#.." "###" "#.#" "###"}, {'7', "###" "..#" ".#." ".#." ".#."},
    {'8', "###" "#.#" "###" "#.#" "###"}, {'9', "###" "#.#" "###" "..#" "###"},
    {'A', ".#." "#.#" "###" "#.#" "#.#"}, {'B', "##." "#.#" "##." "#.#" "##."},
    {'C', ".##" "#.." "#.." "#.." ".##"}, {'D', "##." "#.#" "#.#" "#.#" "##."},
    {'E', "###" "#.." "##." "#.." "###"}, {'F', "###" "#.." "##." "#.." "#.."},
    {'G', ".##" "#.." "#.#" "#.#" ".##"}, {'H', "#.#" "#.#" "###" "#.#" "#.#"},
    {'I', "###" ".#." ".#." ".#." "###"}, {'J', "..#" "..#" "..#" "#.#" ".#."},
    {'K', "#.#" "#.#" "##." "#.#" "#.#"}, {'L', "#.." "#.." "#.." "#.." "###"},
    {'M', "#.#" "###" "###" "#.#" "#.#"}, {'N', "##." "#.#" "#.#" "#.#" "#.#"},
    {'O', ".#." "#.#" "#.#" "#.#" ".#."}, {'P', "##." "#.#" "##." "#.." "#.."},
    {'Q', ".#." "#.#" "#.#" "##." ".##"}, {'R', "##." "#.#" "##." "#.#" "#.#"},
    {'S', ".##" "#.." ".#." "..#" "##."}, {'T', "###" ".#." ".#." ".#." ".#."},
    {'U', "#.#" "#.#" "#.#" "#.#" "###"}, {'V', "#.#" "#.#" "#.#" "#.#" ".#."},
    {'W', "#.#" "#.#" "###" "###" "#.#"}, {'X', "#.#" "#.#" ".#." "#.#" "#.#"},
    {'Y', "#.#" "#.#" ".#." ".#." ".#."}, {'Z', "###" "..#" ".#." "#.." "###"},
    {'-', "..." "..." "###" "..." "..."}, {'?', "##." "..#" ".#." "..." ".#."},
    {':', "..." ".#." "..." ".#." "..."}, {'.', "..." "..." "..." "..." ".#."},
    {'/', "..#" "..#" ".#." "#.." "#.."}, {'x', "..." "#.#" ".#." "#.#" "..."},
};
// clang-format on

const char* glyph(char ch)
{
    // Lower-case letters fold to capitals except 'x', which keeps its own smaller glyph in the
    // table.
    if (ch >= 'a' && ch <= 'z' && ch != 'x') ch = static_cast<char>(ch - 'a' + 'A');
    // Linear search; the first entry with the character wins.
    for (const Glyph& g : kFont)
        if (g.ch == ch) return g.bits;
    return nullptr;  // unknown characters and space draw as blanks
}

void putPixel(SDL_Surface* s, int x, int y, Rgb c)
{
    // Pixels outside the surface are dropped silently, which is what lets drawText and
    // dashedOutline run past the edges.
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
    SDL_Rect r{static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, c.r, c.g, c.b));
}

}  // namespace

SDL_Surface* makeCanvas(int w, int h, Rgb fill)
{
    // With these masks red sits in the high byte; 8-bit images blitted onto it are converted
    // through their own palettes.
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
    if (!s) {
        std::fprintf(stderr, "cannot make a %dx%d picture: %s\n", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, fill.r, fill.g, fill.b));
    return s;
}

SDL_Surface* loadImage(const std::string& file)
{
    SDL_Surface* img = SDL_LoadBMP(file.c_str());
    if (!img) return nullptr;
    // Pure white pixels are then skipped when the image is blitted.
    SDL_SetColorKey(img, SDL_SRCCOLORKEY, SDL_MapRGB(img->format, 255, 255, 255));
    return img;
}

void fillRect(SDL_Surface* s, int x, int y, int w, int h, Rgb c)
{
    // A zero or negative size draws nothing.
    if (w <= 0 || h <= 0) return;
    // clip by hand: SDL_Rect holds 16-bit values
    int x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
    // Example: x = -5, w = 10 on a 100-wide surface gives x0 = 0 and x1 = 5, so 5 columns are
    // filled.
    int x1 = x + w > s->w ? s->w : x + w, y1 = y + h > s->h ? s->h : y + h;
    if (x1 <= x0 || y1 <= y0) return;
    SDL_Rect r{static_cast<Sint16>(x0), static_cast<Sint16>(y0), static_cast<Uint16>(x1 - x0),
               static_cast<Uint16>(y1 - y0)};
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, c.r, c.g, c.b));
}

void outline(SDL_Surface* s, int x, int y, int w, int h, Rgb c)
{
    fillRect(s, x, y, w, 1, c);
    fillRect(s, x, y + h - 1, w, 1, c);
    fillRect(s, x, y, 1, h, c);
    fillRect(s, x + w - 1, y, 1, h, c);
}

void dashedOutline(SDL_Surface* s, int x, int y, int w, int h, Rgb c)
{
    // Every second pixel from the corner: for w = 5 the columns are 0, 2 and 4.
    for (int i = 0; i < w; i += 2) {
        putPixel(s, x + i, y, c);
        putPixel(s, x + i, y + h - 1, c);
    }
    for (int i = 0; i < h; i += 2) {
        putPixel(s, x, y + i, c);
        putPixel(s, x + w - 1, y + i, c);
    }
}

void blit(SDL_Surface* img, SDL_Surface* dst, int x, int y)
{
    if (!img) return;
    // An image wholly off the canvas returns here, before any source width below could go
    // negative.
    if (x >= dst->w || y >= dst->h || x + img->w <= 0 || y + img->h <= 0) return;
    SDL_Rect src{0, 0, static_cast<Uint16>(img->w), static_cast<Uint16>(img->h)};
    // For a negative x, the left part of the source is skipped instead. Example: x = -3 with a
    // 24-wide image gives src.x = 3 and src.w = 21, drawn at column 0.
    if (x < 0) {
        src.x = static_cast<Sint16>(-x);
        src.w = static_cast<Uint16>(img->w + x);
        x = 0;
    }
    if (y < 0) {
        src.y = static_cast<Sint16>(-y);
        src.h = static_cast<Uint16>(img->h + y);
        y = 0;
    }
    // SDL_BlitSurface reads only the position from the destination rectangle.
    SDL_Rect d{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(img, &src, dst, &d);
}

// Each character takes 4 columns (3 of glyph, 1 of gap), plus 1 for the halo: "AB" is 9 wide.
int textWidth(const std::string& text) { return text.empty() ? 0 : static_cast<int>(text.size()) * 4 + 1; }

int drawText(SDL_Surface* s, int x, int y, const std::string& text, Rgb c)
{
    const Rgb dark{20, 20, 20};
    // All halos are drawn before any ink, so a later character's halo never covers an earlier
    // character's ink.
    for (int pass = 0; pass < 2; ++pass) {
        // The offsets of one column and one row leave room for the halo on the left and top.
        int cx = x + 1;
        for (char ch : text) {
            const char* bits = glyph(ch);
            for (int i = 0; bits && i < 15; ++i) {
                if (bits[i] != '#') continue;
                // Cell i sits at column i % 3 and row i / 3; for example, i = 7 is column 1, row
                // 2.
                int px = cx + i % 3, py = y + 1 + i / 3;
                if (pass == 0) {
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) putPixel(s, px + dx, py + dy, dark);
                } else {
                    putPixel(s, px, py, c);
                }
            }
            // Unknown characters still advance the pen, so they read as spaces.
            cx += 4;
        }
    }
    return textWidth(text);
}

bool save(SDL_Surface* s, const std::string& file)
{
    if (SDL_SaveBMP(s, file.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

ImageCache::~ImageCache()
{
    for (auto& kv : images_)
        if (kv.second) SDL_FreeSurface(kv.second);
}

SDL_Surface* ImageCache::get(const std::string& file)
{
    auto it = images_.find(file);
    // A stored null is also returned here, so a missing file is tried only once.
    if (it != images_.end()) return it->second;
    SDL_Surface* img = loadImage(file);
    images_[file] = img;
    return img;
}

}  // namespace viewers
