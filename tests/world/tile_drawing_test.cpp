// Drawing the visible window of the map, the held-back foreground tiles, the
// launch-pad tiles and the background.
#include <algorithm>
#include <utility>
#include <vector>
#include "support/fixture.h"
#include "core/resources.h"
#include "world/tile_drawing.h"

namespace {

struct TileDrawing : GameFixture {
    // The tile code whose image a blit used, or -1.
    static int codeOf(const FakeCall& call)
    {
        for (int n = 0; n < TILE_IMAGE_SLOTS; n++)
            if (TileImages[n] && TileImages[n] == call.image) return n;
        return -1;
    }

    struct Drawn {
        int code, x, y;
    };
    std::vector<Drawn> drawn() const
    {
        std::vector<Drawn> out;
        for (const FakeCall& c : calls(CALL_BLIT)) out.push_back({codeOf(c), c.x, c.y});
        return out;
    }
};

TEST_F(TileDrawing, WindowCoversTwoColumnsLeftOfTheScreenToTwentyRight)
{
    struct Case {
        int scrollX, firstColumn, lastColumn;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, 20},        // columns -2 and -1 do not exist
        {23, 0, 21},       // first 1: columns -1..21
        {16, 0, 21},
        {6080, 378, 399},  // column 400 does not exist
        {6079, 377, 399},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scrollX);
        fill(0, 0, 12, 399, 0);
        fill(5, 0, 5, 399, 1);
        // Where column 400 of row 5 would be if the map ran on.
        put(6, 0, 2);
        fakeReset();
        gs->scrollX = c.scrollX;
        drawTileWindow(*gs, 0);
        std::vector<Drawn> d = drawn();
        // Left to right, each at column x 16 - scrollX; the 2 shows only
        // when its own column 0 is in the window.
        int column = c.firstColumn, twos = 0;
        for (const Drawn& t : d) {
            if (t.code == 2) {
                EXPECT_EQ(t.x, -c.scrollX);
                EXPECT_EQ(t.y, 96);
                twos++;
                continue;
            }
            EXPECT_EQ(t.code, 1);
            EXPECT_EQ(t.x, column * 16 - c.scrollX);
            EXPECT_EQ(t.y, 80);
            column++;
        }
        EXPECT_EQ(twos, c.firstColumn == 0 ? 1 : 0);
        EXPECT_EQ(column, c.lastColumn + 1);
    }
}

TEST_F(TileDrawing, ScrollOf23DrawsTheFirstVisibleColumnAtMinus7)
{
    put(3, 1, 4);
    gs->scrollX = 23;
    drawTileWindow(*gs, 0);
    std::vector<Drawn> d = drawn();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].code, 4);
    EXPECT_EQ(d[0].x, -7);
    EXPECT_EQ(d[0].y, 48);
    // Its right 9 columns are on the screen.
    EXPECT_EQ(fakeScreenPixel(0, 48), 5);
    EXPECT_EQ(fakeScreenPixel(8, 63), 5);
    EXPECT_EQ(fakeScreenPixel(9, 48), 0);
}

TEST_F(TileDrawing, CellsAreVisitedRowByRowLeftToRight)
{
    put(7, 3, 3);
    put(2, 9, 1);
    put(2, 4, 2);
    put(12, 0, 4);
    drawTileWindow(*gs, 0);
    std::vector<Drawn> d = drawn();
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0].code, 2);
    EXPECT_EQ(d[1].code, 1);
    EXPECT_EQ(d[2].code, 3);
    EXPECT_EQ(d[3].code, 4);
    EXPECT_EQ(d[3].y, 192);
}

TEST_F(TileDrawing, CoinAlternatesBetweenItsTwoImagesByTheTick)
{
    struct Case {
        int tick, image;
    };
    const Case cases[] = {{0, 38}, {10, 38}, {11, 39}, {19, 39}, {-5, 38}};
    put(4, 6, 37);
    for (const Case& c : cases) {
        fakeReset();
        drawTileWindow(*gs, c.tick);
        std::vector<Drawn> d = drawn();
        ASSERT_EQ(d.size(), 1u) << c.tick;
        EXPECT_EQ(d[0].code, c.image) << c.tick;
        EXPECT_EQ(d[0].x, 96);
        EXPECT_EQ(d[0].y, 64);
    }
}

TEST_F(TileDrawing, ForegroundTilesWaitForTheOverlayAndCoverTheHero)
{
    const int codes[] = {33, 34, 40, 41, 80, 81};
    for (int i = 0; i < 6; i++) put(9, 9 + i, codes[i]);
    put(9, 15, 1);
    gs->scrollX = 8;
    drawTileWindow(*gs, 0);
    std::vector<Drawn> window = drawn();
    ASSERT_EQ(window.size(), 1u);
    EXPECT_EQ(window[0].code, 1);
    ASSERT_EQ(gs->overlayCount, 6);
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(gs->overlayTile[i + 1], codes[i]);
        EXPECT_EQ(gs->overlayX[i + 1], (9 + i) * 16 - 8);
        EXPECT_EQ(gs->overlayY[i + 1], 144);
    }

    // The hero stands where the 40 is (column 11: screen x 168..183).
    platformBlit(SpriteImages[100], 170, 148);
    EXPECT_EQ(fakeScreenPixel(172, 150), 101);
    fakeReset();
    // The list keeps the screen positions it was built with.
    gs->scrollX = 200;
    drawOverlayTiles(*gs);
    std::vector<Drawn> overlay = drawn();
    ASSERT_EQ(overlay.size(), 6u);
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(overlay[i].code, codes[i]);
        EXPECT_EQ(overlay[i].x, (9 + i) * 16 - 8);
        EXPECT_EQ(overlay[i].y, 144);
    }
}

TEST_F(TileDrawing, ForegroundOverHeroOnTheScreen)
{
    put(9, 11, 40);
    drawTileWindow(*gs, 0);
    EXPECT_EQ(fakeScreenPixel(180, 150), 0);
    platformBlit(SpriteImages[100], 176, 148);
    EXPECT_EQ(fakeScreenPixel(180, 150), 101);
    drawOverlayTiles(*gs);
    EXPECT_EQ(fakeScreenPixel(180, 150), 41);
}

TEST_F(TileDrawing, PathMarksAndCodesWithoutImagesDrawNothing)
{
    const int codes[] = {200, 201, 202, 203, 18, 19, 20, 42, 60, 88, 149, 150, 165, 179, 199, 204, 1000, 65535};
    int column = 0;
    for (int code : codes) put(3, column++, code);
    drawTileWindow(*gs, 0);
    EXPECT_TRUE(calls(CALL_BLIT).empty());
    EXPECT_EQ(gs->overlayCount, 0);
    drawOverlayTiles(*gs);
    drawPadTiles(*gs);
    EXPECT_TRUE(calls(CALL_BLIT).empty());
    for (int x = 0; x < 320; x++) ASSERT_EQ(fakeScreenPixel(x, 50), 0);
}

TEST_F(TileDrawing, OverlayCountMatchesTheForegroundCellsOfTheWindow)
{
    gs->scrollX = 1000;  // window columns 60..82
    put(0, 59, 80);      // outside
    put(0, 60, 80);
    put(6, 82, 81);
    put(12, 83, 33);  // outside
    put(12, 70, 34);
    drawTileWindow(*gs, 0);
    EXPECT_EQ(gs->overlayCount, 3);
    EXPECT_EQ(gs->overlayX[1], 60 * 16 - 1000);
    EXPECT_EQ(gs->overlayX[2], 82 * 16 - 1000);
    EXPECT_EQ(gs->overlayY[3], 192);
    // Rebuilt from empty on every call.
    fill(0, 0, 12, 399, 0);
    drawTileWindow(*gs, 0);
    EXPECT_EQ(gs->overlayCount, 0);
}

TEST_F(TileDrawing, OverlayListStopsAt264Entries)
{
    // A window full of foreground tiles: 299 cells for a list of 264.
    fill(0, 0, 12, 22, 80);
    gs->scrollX = 32;  // window columns 0..22
    gs->overlayY[0] = 12345;
    gs->overlayTile[0] = 54321;
    drawTileWindow(*gs, 0);
    EXPECT_EQ(gs->overlayCount, 264);
    // The 264th in row order: 11 full rows of 23 are 253, then 11 more.
    EXPECT_EQ(gs->overlayTile[264], 80);
    EXPECT_EQ(gs->overlayX[264], 10 * 16 - 32);
    EXPECT_EQ(gs->overlayY[264], 11 * 16);
    // Slot 0 is never written, nor anything past the list.
    EXPECT_EQ(gs->overlayY[0], 12345);
    EXPECT_EQ(gs->overlayTile[0], 54321);
    EXPECT_TRUE(calls(CALL_BLIT).empty());
    drawOverlayTiles(*gs);
    EXPECT_EQ(calls(CALL_BLIT).size(), 264u);
}

TEST_F(TileDrawing, PadTilesAreDrawnFromTheWholeLevel)
{
    put(10, 9, 29);
    put(10, 10, 30);
    put(10, 11, 31);
    put(10, 12, 32);
    put(3, 390, 30);  // far off the screen: drawn, clipped away
    put(10, 13, 1);
    put(10, 14, 33);
    gs->scrollX = 100;
    drawPadTiles(*gs);
    std::vector<Drawn> d = drawn();
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[0].code, 30);
    EXPECT_EQ(d[0].x, 390 * 16 - 100);
    EXPECT_EQ(d[0].y, 48);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(d[1 + i].code, 29 + i);
        EXPECT_EQ(d[1 + i].x, (9 + i) * 16 - 100);
        EXPECT_EQ(d[1 + i].y, 160);
    }
    EXPECT_EQ(fakeScreenPixel(9 * 16 - 100, 160), 30);
}

TEST_F(TileDrawing, ClearScreenFillsWithTheBackColour)
{
    platformBlit(TileImages[5], 0, 0);
    gs->backColour = 77;
    clearScreen(*gs);
    std::vector<FakeCall> fills = calls(CALL_FILL);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].value, 77);
    const int points[][2] = {{0, 0}, {319, 0}, {0, 199}, {319, 199}, {5, 5}, {160, 100}};
    for (const auto& p : points) EXPECT_EQ(fakeScreenPixel(p[0], p[1]), 77);
}

}  // namespace
