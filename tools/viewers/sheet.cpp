// kavrin-sheet OUT.bmp
// Loads every picture the game loads from the current folder and lays them
// out on one contact sheet, each with its slot number underneath. White is
// shown as transparent (the game's colour key), so the grey background
// shows through; a missing file leaves an empty dashed cell with its label.

#include "draw.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace viewers;

namespace {

struct Entry {
    int slot;
    std::string file;
    int section;  // a new section starts on a new row of the sheet
};

std::vector<Entry> gameImages()
{
    std::vector<Entry> list;
    auto add = [&](int slot, const std::string& file, int section) { list.push_back({slot, file, section}); };
    for (int i = 0; i <= 17; ++i) add(i, std::to_string(i) + ".bmp", 0);
    for (int i = 21; i <= 41; ++i) add(i, std::to_string(i) + ".bmp", 0);
    for (int i = 61; i <= 87; ++i) add(i, std::to_string(i) + ".bmp", 1);
    add(98, "98.bmp", 2);
    add(99, "dorvane.bmp", 2);
    for (int i = 100; i <= 146; ++i) add(i, std::to_string(i) + ".bmp", i <= 138 ? 3 : 4);
    for (int i = 150; i <= 167; ++i) add(i, std::to_string(i) + ".bmp", 5);
    // clang-format off
    const char* screens[] = {"menu1.bmp", "menu2.bmp", "menu3.bmp", "menu4.bmp", "back.bmp",
                             "instructions.bmp", "about.bmp", "gameover.bmp", "levelfinished.bmp",
                             "logo.bmp"};
    // clang-format on
    for (int i = 0; i < 10; ++i) add(170 + i, screens[i], 6);
    return list;
}

struct Cell {
    const Entry* entry;
    SDL_Surface* img;
    int x, y, w, h;  // cell box; the image sits at its top-left plus padding
};

constexpr int kSheetWidth = 1000;
constexpr int kPad = 4;
constexpr int kMissingSize = 16;

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: kavrin-sheet OUT.bmp\n"
                     "  reads the game's images from the current folder and writes a\n"
                     "  contact sheet with every image and its slot number\n");
        return 2;
    }
    std::vector<Entry> list = gameImages();
    ImageCache cache;

    // Shelf layout: left to right, a new row when the width runs out or a
    // new group of images starts.
    std::vector<Cell> cells;
    int x = kPad, y = kPad, rowH = 0, section = list.front().section;
    int missing = 0;
    for (const Entry& e : list) {
        SDL_Surface* img = cache.get(e.file);
        if (!img) ++missing;
        int iw = img ? img->w : kMissingSize, ih = img ? img->h : kMissingSize;
        std::string label = std::to_string(e.slot);
        int w = std::max(iw, textWidth(label)) + 2 * kPad;
        int h = ih + kTextHeight + 2 * kPad;
        if (e.section != section || (x + w > kSheetWidth && x > kPad)) {
            x = kPad;
            y += rowH + (e.section != section ? 6 : 0);
            rowH = 0;
            section = e.section;
        }
        cells.push_back({&e, img, x, y, w, h});
        x += w;
        rowH = std::max(rowH, h);
    }
    int height = y + rowH + kPad;

    const Rgb grey{128, 128, 128}, frame{96, 96, 96}, gone{200, 60, 60}, ink{255, 255, 255};
    SDL_Surface* sheet = makeCanvas(kSheetWidth, height, grey);
    if (!sheet) return 1;
    for (const Cell& c : cells) {
        int ix = c.x + kPad, iy = c.y + kPad;
        std::string label = std::to_string(c.entry->slot);
        if (c.img) {
            outline(sheet, ix - 1, iy - 1, c.img->w + 2, c.img->h + 2, frame);
            blit(c.img, sheet, ix, iy);
            drawText(sheet, ix, iy + c.img->h + 1, label, ink);
        } else {
            dashedOutline(sheet, ix, iy, kMissingSize, kMissingSize, gone);
            drawText(sheet, ix, iy + kMissingSize + 1, label, gone);
        }
    }
    bool ok = save(sheet, argv[1]);
    SDL_FreeSurface(sheet);
    if (!ok) return 1;
    std::printf("%s: %zu images, %d missing\n", argv[1], list.size() - missing, missing);
    return 0;
}
