// kavrin-map LEVEL OUT.bmp
// Draws a whole level (6400 x 208 pixels) the way the game lays it out:
// flat background colour, tile images with white transparent, coins, enemy
// spawn points with their enemy picture, platform marker paths as coloured
// outlines (the game consumes them, so they are invisible in play) and the
// hero's start. Images come from the current folder; missing ones become
// labelled boxes so a level can be read before the art is done.

#include "draw.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace viewers;

namespace {

constexpr int kRows = 13, kCols = 400, kTile = 16;
constexpr int kHeroX = 144, kHeroY = 10, kHeroW = 16, kHeroH = 26;
constexpr int kVisibleHeight = 200;  // the last 8 pixel rows never show
constexpr long kMaxFileBytes = 1 << 20;

struct Level {
    int code[kRows][kCols];
    Rgb background;
};

// Reads the 5200 whitespace-separated codes; any other content is refused
// with a message instead of being guessed at.
bool readLevel(const std::string& file, Level& lv)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot open the level file\n", file.c_str());
        return false;
    }
    std::string text;
    char buf[4096];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<size_t>(in.gcount()));
        if (static_cast<long>(text.size()) > kMaxFileBytes) {
            std::fprintf(stderr, "%s: too big for a level file\n", file.c_str());
            return false;
        }
    }
    std::istringstream words(text);
    std::string w;
    int n = 0;
    while (words >> w) {
        if (n >= kRows * kCols) {
            std::fprintf(stderr, "%s: more than %d numbers\n", file.c_str(), kRows * kCols);
            return false;
        }
        if (w.size() > 4 || w.find_first_not_of("0123456789") != std::string::npos) {
            std::fprintf(stderr, "%s: word %d ('%.12s') is not a tile code\n", file.c_str(), n + 1, w.c_str());
            return false;
        }
        lv.code[n / kCols][n % kCols] = std::stoi(w);
        ++n;
    }
    if (n != kRows * kCols) {
        std::fprintf(stderr, "%s: %d numbers, a level has %d\n", file.c_str(), n, kRows * kCols);
        return false;
    }
    for (int i = 0; i < 3; ++i)
        if (lv.code[0][i] > 255) {
            std::fprintf(stderr, "%s: background colour value %d is over 255\n", file.c_str(), lv.code[0][i]);
            return false;
        }
    lv.background = {static_cast<Uint8>(lv.code[0][0]), static_cast<Uint8>(lv.code[0][1]),
                     static_cast<Uint8>(lv.code[0][2])};
    lv.code[0][0] = lv.code[0][1] = lv.code[0][2] = 0;  // the game treats them as empty
    return true;
}

bool isEnemy(int c) { return (c >= 150 && c <= 162 && c % 2 == 0) || c == 165; }
bool isPath(int c) { return c >= 200 && c <= 203; }
bool isForeground(int c) { return c == 80 || c == 81; }
bool isTile(int c) { return c >= 1 && c <= 87 && !(c >= 18 && c <= 20); }

// A box with a number, for anything whose picture is missing or unknown.
void mark(SDL_Surface* s, int x, int y, int w, int h, Rgb c, const std::string& label)
{
    outline(s, x, y, w, h, c);
    outline(s, x + 1, y + 1, w - 2, h - 2, Rgb{20, 20, 20});
    drawText(s, x + 2, y + 2, label, c);
}

void drawTile(SDL_Surface* s, ImageCache& images, int code, int x, int y)
{
    // the coin's map code is drawn with its first animation frame
    int image = code == 37 ? 38 : code;
    SDL_Surface* img = images.get(std::to_string(image) + ".bmp");
    if (img)
        blit(img, s, x, y);
    else
        mark(s, x, y, kTile, kTile, Rgb{255, 0, 255}, std::to_string(code));
}

void drawEnemy(SDL_Surface* s, ImageCache& images, int code, int x, int y)
{
    // Enemy pictures are 24x20 with the 16x16 box 4 px in from the left and
    // top; the boss is 80x52 with its foot box at (32, 36).
    bool boss = code == 165;
    SDL_Surface* img = images.get(std::to_string(boss ? 164 : code) + ".bmp");
    if (img)
        blit(img, s, boss ? x - 32 : x - 4, boss ? y - 36 : y - 4);
    else
        mark(s, x, y, kTile, kTile, Rgb{255, 60, 60}, std::to_string(code));
    if (boss) drawText(s, x - 2, y - 44, "BOSS", Rgb{255, 80, 80});
}

// Platform marker runs: outline every path cell in the colour of its width
// mark and draw the platform itself (tile 22) where it starts.
void drawPaths(SDL_Surface* s, ImageCache& images, const Level& lv)
{
    static bool seen[kRows][kCols];
    for (auto& row : seen)
        for (bool& b : row) b = false;
    const Rgb colour[3] = {{255, 230, 0}, {0, 230, 255}, {255, 140, 0}};
    const int widths[3] = {1, 3, 5};
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            if (!isPath(lv.code[r][c]) || seen[r][c]) continue;
            // follow the straight run rightwards or downwards
            bool across = c + 1 < kCols && isPath(lv.code[r][c + 1]);
            std::vector<std::pair<int, int>> run;
            for (int y = r, x = c; y < kRows && x < kCols && isPath(lv.code[y][x]) && !seen[y][x]; across ? ++x : ++y) {
                seen[y][x] = true;
                run.push_back({y, x});
            }
            int kind = 0, startY = r, startX = c;
            for (auto& [y, x] : run) {
                int v = lv.code[y][x];
                if (v == 203)
                    startY = y, startX = x;
                else
                    kind = v - 200;  // the last width mark in the run wins
            }
            SDL_Surface* seg = images.get("22.bmp");
            for (int i = 0; i < widths[kind]; ++i) {
                int px = (startX + i) * kTile, py = startY * kTile;
                if (seg)
                    blit(seg, s, px, py);
                else
                    fillRect(s, px + 1, py + 1, kTile - 2, 5, Rgb{140, 140, 140});
            }
            for (auto& [y, x] : run) {
                int v = lv.code[y][x];
                Rgb col = v == 203 ? Rgb{0, 255, 80} : colour[v - 200];
                outline(s, x * kTile + 1, y * kTile + 1, kTile - 2, kTile - 2, col);
                drawText(s, x * kTile + 5, y * kTile + 4, v == 203 ? "S" : std::to_string(widths[v - 200]), col);
            }
        }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: kavrin-map LEVEL OUT.bmp\n"
                     "  draws the level file LEVEL with the images of the current folder\n");
        return 2;
    }
    static Level lv;
    if (!readLevel(argv[1], lv)) return 1;

    SDL_Surface* map = makeCanvas(kCols * kTile, kRows * kTile, lv.background);
    if (!map) return 1;
    ImageCache images;

    for (int pass = 0; pass < 2; ++pass)  // foreground decorations go over the rest
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                int v = lv.code[r][c];
                if (v == 0 || isPath(v) || isEnemy(v) || isForeground(v) != (pass == 1)) continue;
                if (isTile(v))
                    drawTile(map, images, v, c * kTile, r * kTile);
                else
                    mark(map, c * kTile, r * kTile, kTile, kTile, Rgb{255, 0, 255}, std::to_string(v));
            }
    drawPaths(map, images, lv);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            if (isEnemy(lv.code[r][c])) drawEnemy(map, images, lv.code[r][c], c * kTile, r * kTile);

    // the hero's start: his standing picture in a red frame
    SDL_Surface* hero = images.get("100.bmp");
    if (hero) blit(hero, map, kHeroX, kHeroY);
    outline(map, kHeroX - 1, kHeroY - 1, kHeroW + 2, kHeroH + 2, Rgb{255, 40, 40});
    drawText(map, kHeroX + kHeroW + 2, kHeroY, "START", Rgb{255, 80, 80});

    // column ruler along the top, and the edge of what the screen shows
    for (int c = 0; c < kCols; c += 10) {
        fillRect(map, c * kTile, 0, 1, 4, Rgb{255, 255, 255});
        drawText(map, c * kTile + 2, 0, std::to_string(c), Rgb{255, 255, 255});
    }
    for (int x = 0; x < map->w; x += 4) fillRect(map, x, kVisibleHeight, 2, 1, Rgb{255, 255, 0});

    bool ok = save(map, argv[2]);
    SDL_FreeSurface(map);
    return ok ? 0 : 1;
}
