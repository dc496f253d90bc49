// The bitmap font: glyphs cut from an image at the magenta runs of its top
// row, drawn with the first column after a glyph's left run at the pen.
#include <SDL/SDL.h>
#include <utility>
#include <vector>
#include "support/fixture.h"
#include "font/sfont.h"

namespace {

const int MAGENTA = 227;  // the screen palette's (255, 0, 255)
const int BACK = 0;       // the glyphs' background, keyed by the bottom-left pixel
const int SCREEN_BACK = 9;

struct MarkerRun {
    int start, width;
};

// A font image of the given size: marker runs on row 0, background below.
SDL_Surface* fontImage(int w, int h, const std::vector<MarkerRun>& runs)
{
    SDL_Surface* image = fakeMakeImage(w, h, BACK);
    Uint8* p = (Uint8*)image->pixels;
    for (const MarkerRun& r : runs)
        for (int x = r.start; x < r.start + r.width; x++) p[x] = MAGENTA;
    return image;
}

void paint(SDL_Surface* image, int x, int y, int index)
{
    ((Uint8*)image->pixels)[y * image->pitch + x] = (Uint8)index;
}

struct Font : ::testing::Test {
    SDL_Surface* screen = nullptr;
    std::vector<BitmapFont*> fonts;

    void SetUp() override
    {
        platformInitVideo();
        fakeReset();
        screen = platformScreen();
        SDL_FillRect(screen, nullptr, SCREEN_BACK);
    }
    void TearDown() override
    {
        for (BitmapFont* f : fonts) FreeFont(f);
    }
    BitmapFont* make(SDL_Surface* image)
    {
        BitmapFont* f = CreateFont(image);
        if (f) fonts.push_back(f);
        return f;
    }
    // Screen pixels that are no longer the screen's background.
    std::vector<std::pair<int, int>> changed() const
    {
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++)
                if (fakeScreenPixel(x, y) != SCREEN_BACK) out.push_back({x, y});
        return out;
    }
};

TEST_F(Font, MarkerRunsGiveTheSpans)
{
    struct Case {
        int width;
        std::vector<MarkerRun> runs;
        std::vector<int> spans;
        int lastColumn;
    };
    const Case cases[] = {
        {13, {{0, 1}, {4, 3}, {10, 2}}, {0, 1, 4, 7, 10, 12}, 12},
        // A run reaching the right edge ends at W, and the scan one further.
        {13, {{0, 1}, {4, 3}, {10, 3}}, {0, 1, 4, 7, 10, 13}, 13},
        {9, {{2, 2}, {8, 1}}, {2, 4, 8, 9}, 9},
        {20, {{3, 4}, {9, 5}, {17, 1}}, {3, 7, 9, 14, 17, 18}, 19},
    };
    for (const Case& c : cases) {
        BitmapFont* f = make(fontImage(c.width, 5, c.runs));
        ASSERT_NE(f, nullptr);
        for (size_t i = 0; i < c.spans.size(); i++)
            EXPECT_EQ(f->spans[i], c.spans[i]) << "width " << c.width << " entry " << i;
        EXPECT_EQ(f->lastColumn, c.lastColumn) << "width " << c.width;
        EXPECT_EQ(TextHeight(f), 4);
    }
}

TEST_F(Font, AdvancesAreTheGapWidthsAndSpaceIsTheFirst)
{
    // Gaps: "!" 3 wide (1..3), '"' 4 wide (7..10), '#' 1 wide (13).
    BitmapFont* f = make(fontImage(40, 6, {{0, 1}, {4, 3}, {11, 2}, {14, 5}}));
    struct Case {
        const char* text;
        int width;
    };
    // clang-format off
    const Case cases[] = {
        {"!", 3}, {"\"", 4}, {"#", 1}, {" ", 3}, {"\n", 3}, {"\t", 3}, {"\x1f", 3},
        {"!\"#", 8}, {"! !", 9}, {"", 0},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(TextWidth(f, c.text), c.width) << (int)c.text[0];
    EXPECT_EQ(TextWidth(f, nullptr), 0);
}

TEST_F(Font, NullImageGivesNoFont) { EXPECT_EQ(CreateFont(nullptr), nullptr); }

// The glyph "!" between a left run of width k at 0 and a right run; its
// first own column is painted 1, the column under the middle of the left
// run 2. Drawn with the pen at x, the first own column lands at x.
TEST_F(Font, GlyphLandsWithItsFirstColumnAtThePen)
{
    struct Case {
        int runWidth, pen, firstColumnAt;
    };
    // clang-format off
    const Case cases[] = {
        {1, 20, 20}, {2, 20, 20}, {3, 20, 20}, {4, 20, 20}, {5, 20, 20},
        {3, 10, 10}, {4, 10, 10},
        // Too near the left edge: the destination is truncated toward zero.
        {3, 1, 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "run " << c.runWidth << " pen " << c.pen);
        SDL_FillRect(screen, nullptr, SCREEN_BACK);
        int k = c.runWidth;
        SDL_Surface* image = fontImage(k + 6, 5, {{0, k}, {k + 3, 3}});
        paint(image, k, 1, 1);      // first column after the left run
        paint(image, k / 2, 2, 2);  // under the left run: drawn too
        paint(image, k + 2, 4, 3);  // last column of the gap
        BitmapFont* f = make(image);
        DrawText(screen, f, c.pen, 50, "!");
        EXPECT_EQ(fakeScreenPixel(c.firstColumnAt, 50), 1);
        // The copied area starts (k + 1) / 2 columns left of the pen.
        EXPECT_EQ(fakeScreenPixel(c.firstColumnAt - (k - k / 2), 51), 2);
        EXPECT_EQ(fakeScreenPixel(c.firstColumnAt + 2, 53), 3);
        // Row 0 (the markers) is never drawn; the background is transparent.
        EXPECT_EQ(fakeScreenPixel(c.firstColumnAt + 1, 50), SCREEN_BACK);
        EXPECT_EQ(changed().size(), 3u);
    }
}

TEST_F(Font, GlyphsFollowEachOtherByTheirAdvances)
{
    // Three glyphs of widths 2, 3, 1, each painted in its first column.
    SDL_Surface* image = fontImage(20, 4, {{0, 1}, {3, 1}, {7, 1}, {9, 1}});
    paint(image, 1, 1, 1);
    paint(image, 4, 1, 2);
    paint(image, 8, 1, 3);
    BitmapFont* f = make(image);
    DrawText(screen, f, 100, 10, "!\" #!");
    // "!" at 100, '"' at 102, space 2, '#' at 107, "!" at 108.
    EXPECT_EQ(fakeScreenPixel(100, 10), 1);
    EXPECT_EQ(fakeScreenPixel(102, 10), 2);
    EXPECT_EQ(fakeScreenPixel(107, 10), 3);
    EXPECT_EQ(fakeScreenPixel(108, 10), 1);
    EXPECT_EQ(changed().size(), 4u);
}

TEST_F(Font, NullAndEmptyTextsDrawNothing)
{
    BitmapFont* f = make(makeTestFont());
    DrawText(screen, f, 10, 10, nullptr);
    DrawText(screen, f, 10, 10, "");
    DrawText(screen, f, 10, 10, "   \n");
    EXPECT_TRUE(changed().empty());
}

TEST_F(Font, TextStartingPastTheRightEdgeDrawsNothing)
{
    // A 3-wide left run: a glyph drawn with the pen at 320 still shows its
    // two columns under that run at 318 and 319.
    SDL_Surface* image = fontImage(10, 4, {{0, 3}, {6, 1}});
    for (int x = 0; x < 6; x++) paint(image, x, 1, 1 + x);
    BitmapFont* f = make(image);
    DrawText(screen, f, 321, 20, "!!!");
    EXPECT_TRUE(changed().empty());
    DrawText(screen, f, 320, 20, "!");
    EXPECT_EQ(fakeScreenPixel(318, 20), 2);
    EXPECT_EQ(fakeScreenPixel(319, 20), 3);
    EXPECT_EQ(changed().size(), 2u);
    // Left of the edge a glyph is drawn clipped.
    SDL_FillRect(screen, nullptr, SCREEN_BACK);
    DrawText(screen, f, 317, 30, "!");
    EXPECT_EQ(fakeScreenPixel(315, 30), 2);
    EXPECT_EQ(fakeScreenPixel(319, 30), 6);
}

TEST_F(Font, CentredTextSitsInTheMiddle)
{
    SDL_Surface* image = fontImage(12, 3, {{0, 1}, {6, 1}});  // "!" 5 wide
    for (int x = 1; x < 6; x++) paint(image, x, 1, 4);
    BitmapFont* f = make(image);
    struct Case {
        const char* text;
        int left, right;
    };
    const Case cases[] = {
        {"!", 160 - 2, 160 - 2 + 4},     // width 5: x = 160 - 2
        {"!!", 160 - 5, 160 + 4},        // width 10: x = 155
        {"! !", 160 - 7, 160 - 7 + 14},  // width 15: x = 153
    };
    for (const Case& c : cases) {
        SDL_FillRect(screen, nullptr, SCREEN_BACK);
        DrawTextCentred(screen, f, 80, c.text);
        auto px = changed();
        ASSERT_FALSE(px.empty()) << c.text;
        int lo = 320, hi = -1;
        for (auto& p : px) {
            lo = std::min(lo, p.first);
            hi = std::max(hi, p.first);
            EXPECT_EQ(p.second, 80);
        }
        EXPECT_EQ(lo, c.left) << c.text;
        EXPECT_EQ(hi, c.right) << c.text;
    }
}

TEST_F(Font, CharacterPastTheLastGlyphMovesLikeASpace)
{
    // Two glyphs only, in an image wide enough that the lastColumn test
    // never applies: '#' and every later code have no glyph.
    SDL_Surface* image = fontImage(460, 4, {{0, 1}, {4, 1}, {9, 1}});
    paint(image, 1, 1, 1);
    paint(image, 5, 1, 2);
    BitmapFont* f = make(image);
    EXPECT_EQ(TextWidth(f, "#"), 3);
    EXPECT_EQ(TextWidth(f, "\xff"), 3);
    EXPECT_EQ(TextWidth(f, "~"), 3);
    DrawText(screen, f, 50, 5, "#\xff!\"");
    EXPECT_EQ(fakeScreenPixel(56, 5), 1);
    EXPECT_EQ(fakeScreenPixel(59, 5), 2);
    EXPECT_EQ(changed().size(), 2u);
}

TEST_F(Font, MoreThan256RunsStayInsideTheSpans)
{
    // 300 one-pixel runs with one-pixel gaps: more than the table holds.
    std::vector<MarkerRun> runs;
    for (int k = 0; k < 300; k++) runs.push_back({2 * k, 1});
    SDL_Surface* image = fontImage(600, 3, runs);
    for (int k = 0; k < 299; k++) paint(image, 2 * k + 1, 1, k % 200 + 1);
    BitmapFont* f = make(image);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->spans[0], 0);
    EXPECT_EQ(f->spans[510], 510);
    EXPECT_EQ(f->spans[511], 511);
    // Every byte value draws inside the font: code 255 is the glyph after
    // run 222.
    std::string all;
    for (int c = 1; c < 256; c++) all += (char)c;
    DrawText(screen, f, 0, 100, all.c_str());
    SDL_FillRect(screen, nullptr, SCREEN_BACK);
    DrawText(screen, f, 30, 100, "\xff");
    EXPECT_EQ(fakeScreenPixel(30, 100), 222 % 200 + 1);
    EXPECT_EQ(TextWidth(f, "\xff"), 1);
}

TEST_F(Font, GetPixelReadsEveryPixelSize)
{
    struct Case {
        int bits;
        Uint32 rmask, gmask, bmask;
    };
    const Case cases[] = {
        {8, 0, 0, 0},
        {16, 0xF800, 0x07E0, 0x001F},
        {24, 0xFF0000, 0x00FF00, 0x0000FF},
        {32, 0xFF0000, 0x00FF00, 0x0000FF},
    };
    for (const Case& c : cases) {
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 7, 3, c.bits, c.rmask, c.gmask, c.bmask, 0);
        ASSERT_NE(s, nullptr);
        Uint32 value = c.bits == 8 ? 200 : SDL_MapRGB(s->format, 255, 0, 255);
        SDL_Rect one = {5, 2, 1, 1};
        SDL_FillRect(s, nullptr, 0);
        SDL_FillRect(s, &one, value);
        EXPECT_EQ(GetPixel(s, 5, 2), value) << c.bits;
        EXPECT_EQ(GetPixel(s, 4, 2), 0u) << c.bits;
        EXPECT_EQ(GetPixel(s, 5, 1), 0u) << c.bits;
        SDL_FreeSurface(s);
    }
}

TEST_F(Font, MarkerIsMagentaInTheImagesOwnFormat)
{
    // A 32-bit font image: the marker is the mapped (255, 0, 255).
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 12, 4, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    SDL_FillRect(s, nullptr, 0);
    Uint32 magenta = SDL_MapRGB(s->format, 255, 0, 255);
    Uint32 red = SDL_MapRGB(s->format, 255, 0, 0);
    SDL_Rect runs[] = {{0, 0, 2, 1}, {5, 0, 1, 1}, {9, 0, 2, 1}};
    for (SDL_Rect& r : runs) SDL_FillRect(s, &r, magenta);
    SDL_Rect notMarker = {7, 0, 1, 1};
    SDL_FillRect(s, &notMarker, red);
    BitmapFont* f = make(s);
    EXPECT_EQ(f->spans[0], 0);
    EXPECT_EQ(f->spans[1], 2);
    EXPECT_EQ(f->spans[2], 5);
    EXPECT_EQ(f->spans[3], 6);
    EXPECT_EQ(f->spans[4], 9);
    EXPECT_EQ(f->spans[5], 11);
    EXPECT_EQ(f->lastColumn, 11);
}

}  // namespace
