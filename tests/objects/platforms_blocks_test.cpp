// Moving platforms built from map markers, their turns and the hero they
// carry; crumbling blocks under the hero's feet.
#include <vector>
#include "support/fixture.h"
#include "core/resources.h"
#include "objects/objects.h"
#include "player/player.h"

namespace {

struct Platforms : GameFixture {
    PlatformTable& table() { return world->platforms; }
    void build()
    {
        clearPlatforms(table());
        buildPlatforms(table(), 1);
    }
    std::vector<int> xs(int n, int moves)
    {
        std::vector<int> out;
        for (int i = 0; i < moves; i++) {
            movePlatforms(table());
            out.push_back(table().horizontal[n] ? table().x[n] : table().y[n]);
        }
        return out;
    }
};

TEST_F(Platforms, BuiltFromMarkerRuns)
{
    struct Case {
        const char* what;
        std::vector<int> codes;  // a run in row 5 from column 10
        int sizeCode, x, endX;
    };
    const Case cases[] = {
        {"two 200 cells", {200, 200}, 0, 160, 192},
        {"the last size cell wins", {202, 200, 200, 200, 200}, 0, 160, 240},
        {"203 sets the start cell", {201, 200, 203, 200, 200}, 0, 192, 240},
        {"203 second", {201, 203, 201, 201}, 1, 176, 224},
        {"five segments", {200, 202, 202, 202, 202, 202, 202}, 2, 160, 272},
    };
    for (const Case& c : cases) {
        SetUp();
        for (size_t k = 0; k < c.codes.size(); k++) put(5, 10 + (int)k, c.codes[k]);
        build();
        ASSERT_EQ(table().count, 1) << c.what;
        EXPECT_EQ(table().horizontal[0], 1) << c.what;
        EXPECT_EQ(table().sizeCode[0], c.sizeCode) << c.what;
        EXPECT_EQ(table().x[0], c.x) << c.what;
        EXPECT_EQ(table().y[0], 80) << c.what;
        EXPECT_EQ(table().startX[0], 160) << c.what;
        EXPECT_EQ(table().endX[0], c.endX) << c.what;
        EXPECT_EQ(table().motion[0], 2) << c.what;
        for (size_t k = 0; k < c.codes.size(); k++) EXPECT_EQ(mapCell(1, 5, 10 + (int)k), 0) << c.what;
    }
}

TEST_F(Platforms, VerticalPathsLoneMarkersAndOrder)
{
    fill(3, 20, 6, 20, 201);  // vertical, rows 3..6
    put(4, 20, 203);
    put(12, 30, 200);  // row 12 cannot begin a vertical path
    put(7, 399, 200);  // column 399 cannot begin a horizontal one
    put(2, 5, 200);    // nothing to the right or below
    put(9, 8, 200);
    put(9, 9, 200);  // horizontal, first by column
    build();
    ASSERT_EQ(table().count, 2);
    EXPECT_EQ(table().startX[0], 128);
    EXPECT_EQ(table().horizontal[1], 0);
    EXPECT_EQ(table().sizeCode[1], 1);
    EXPECT_EQ(table().y[1], 64);
    EXPECT_EQ(table().startY[1], 48);
    EXPECT_EQ(table().endY[1], 96);
    EXPECT_EQ(table().motion[1], 4);
    EXPECT_EQ(mapCell(1, 12, 30), 0);
    EXPECT_EQ(mapCell(1, 7, 399), 0);
    EXPECT_EQ(mapCell(1, 2, 5), 0);
    // A map without markers: no platforms, no platform under the hero.
    SetUp();
    build();
    EXPECT_EQ(table().count, 0);
    EXPECT_EQ(findPlatformUnderHero(*gs, table()), 99);
}

TEST_F(Platforms, TurnAtTheFarEndAtOnceAndStandAtTheStart)
{
    put(5, 10, 200);
    put(5, 11, 200);
    put(2, 30, 200);
    put(3, 30, 200);
    put(4, 30, 200);
    build();
    std::vector<int> expected;
    for (int x = 161; x <= 176; x++) expected.push_back(x);
    for (int x = 175; x >= 160; x--) expected.push_back(x);
    expected.push_back(160);  // the turn at the start stands still
    expected.push_back(161);
    // The vertical one alongside: 32 to 64 and back.
    std::vector<int> horizontal, vertical;
    for (int i = 0; i < 34; i++) {
        movePlatforms(table());
        horizontal.push_back(table().x[0]);
        vertical.push_back(table().y[1]);
    }
    EXPECT_EQ(horizontal, expected);
    std::vector<int> down;
    for (int y = 33; y <= 64; y++) down.push_back(y);
    down.push_back(63);
    EXPECT_EQ(std::vector<int>(vertical.begin(), vertical.begin() + 33), down);
}

TEST_F(Platforms, StandingEdges)
{
    put(8, 10, 201);
    put(8, 11, 201);
    put(8, 12, 201);
    put(8, 13, 201);
    build();  // x 160, 48 wide, top y 128
    struct Case {
        int heroX, heroY, expected;
    };
    const Case cases[] = {
        {149, 102, 0}, {148, 102, 99},  // heroX + 11 = x counts, + 12 does not
        {205, 102, 0}, {206, 102, 99},  // heroX + 3 = x + 48 counts, + 4 does not
        {180, 103, 0}, {180, 101, 99}, {180, 104, 99},
    };
    for (const Case& c : cases) {
        gs->heroX = c.heroX;
        gs->heroY = c.heroY;
        EXPECT_EQ(findPlatformUnderHero(*gs, table()), c.expected) << c.heroX << " " << c.heroY;
    }
}

TEST_F(Platforms, CarryTheHeroThroughPlay)
{
    for (int c = 10; c <= 17; c++) put(8, c, 201);  // x 160..207, path to 288
    for (int r = 3; r <= 9; r++) put(r, 30, 200);   // vertical at x 480, y 48..144
    build();
    standAt(170, 8);  // on the first platform
    fake().log.clear();
    frames(20);
    EXPECT_EQ(gs->scrollX + 144, 190);
    EXPECT_EQ(gs->heroY, 102);
    EXPECT_EQ(gs->platformIndex, 0);
    EXPECT_EQ(gs->walkTick, 9) << "standing still on a platform";
    // Drawn each frame: three segments.
    int segments = 0;
    for (const FakeCall& c : calls(CALL_BLIT))
        if (c.image == TileImages[22]) segments++;
    EXPECT_EQ(segments, 20 * 3 + 20);

    // A wall holds him while the platform slides on under him.
    fill(0, 14, 7, 14, 1);  // x 224
    frames(40);
    EXPECT_EQ(gs->scrollX + 144, 224 - 14);

    // The vertical platform sets him on its top whichever way it moves.
    fill(0, 14, 7, 14, 0);
    standAt(480, 0);
    gs->heroY = table().y[1] - 26;
    for (int f = 0; f < 150; f++) {
        frames(1);
        ASSERT_EQ(gs->heroY, table().y[1] - 26) << "frame " << f;
    }
}

struct Blocks : GameFixture {
    void SetUp() override
    {
        GameFixture::SetUp();
        floor();
        put(11, 12, 5);
        put(11, 13, 5);
        standAt(200, 11);  // x offsets 3 and 13 over columns 12 and 13
        gs->timeLeft = 196;
    }
    FallingBlockTable& table() { return world->blocks; }
};

TEST_F(Blocks, GiveWayInTheThirtiethFrameAndFall)
{
    frames(1);
    ASSERT_EQ(table().count, 2) << "both feet start their block in the same frame";
    EXPECT_EQ(table().timer[0], 29);
    EXPECT_EQ(table().column[0], 12);
    EXPECT_EQ(table().column[1], 13);
    frames(27);
    EXPECT_EQ(mapCell(1, 11, 12), 5) << "frame 28";
    frames(1);
    EXPECT_EQ(mapCell(1, 11, 12), 5) << "frame 29";
    fake().log.clear();
    frames(1);
    EXPECT_EQ(mapCell(1, 11, 12), 0) << "frame 30";
    EXPECT_EQ(mapCell(1, 11, 13), 0);
    std::vector<FakeCall> copies;
    for (const FakeCall& c : calls(CALL_BLIT))
        if (c.image == TileImages[5] && c.y == 179) copies.push_back(c);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].x, 192 - gs->scrollX);
    // He drops onto row 12; the dropped blocks never start again.
    frames(20);
    EXPECT_EQ(gs->heroY, 166);
    EXPECT_EQ(table().count, 2);
    // A copy from row 11 falls while its y is below 220 before the move.
    frames(20);
    EXPECT_EQ(table().y[0], 221);
}

TEST_F(Blocks, NotWhileTheLevelIsYoungNorInTheAir)
{
    gs->timeLeft = 197;
    world->enemies.animTick = 40;
    frames(9);
    EXPECT_EQ(table().count, 0) << "time 197";
    frames(1);
    EXPECT_EQ(gs->timeLeft, 196);
    EXPECT_EQ(table().count, 2) << "starts in the frame the time reaches 196";

    SetUp();
    gs->heroY = 100;  // in the air over the blocks
    frames(10);
    EXPECT_EQ(table().count, 0);
}

TEST_F(Platforms, CarryTheHeroAlongExceptInTheFrameAPlatformTurnsAtItsStart)
{
    struct Case {
        int motion, xFromStart, canLeft, canRight, moved;
        const char* why;
    };
    // clang-format off
    const Case cases[] = {
        {2, 5, 1, 1, 1, "moving right"},
        {2, 0, 1, 1, 0, "just turned at its start"},
        {1, 5, 1, 1, -1, "moving left"},
        {1, 0, 1, 1, -1, "about to turn at its start"},
        {2, 5, 1, 0, 0, "a wall at his right"},
        {1, 5, 0, 1, 0, "a wall at his left"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SetUp();
        standAt(200, 11);
        table().count = 1;
        table().horizontal[0] = 1;
        table().startX[0] = 160;
        table().x[0] = 160 + c.xFromStart;
        table().motion[0] = c.motion;
        gs->platformIndex = 0;
        gs->canLeft = c.canLeft;
        gs->canRight = c.canRight;
        carryHero(*gs, table());
        EXPECT_EQ(gs->scrollX - 56, c.moved) << c.why;
    }
}

TEST_F(Platforms, DrawnAsOneThreeOrFiveSegmentsSideBySide)
{
    struct Case {
        int sizeCode;
        std::vector<int> xs;
    };
    const Case cases[] = {
        {0, {100}}, {1, {100, 116, 132}}, {2, {100, 116, 132, 148, 164}}, {3, {100}}, {4, {100}},
    };
    for (const Case& c : cases) {
        SetUp();
        table().count = 1;
        table().sizeCode[0] = c.sizeCode;
        table().x[0] = 150;
        table().y[0] = 80;
        drawPlatforms(table(), 50);
        std::vector<int> xs;
        for (const FakeCall& call : calls(CALL_BLIT)) {
            EXPECT_EQ(call.image, TileImages[22]);
            EXPECT_EQ(call.y, 80);
            xs.push_back(call.x);
        }
        EXPECT_EQ(xs, c.xs) << "size code " << c.sizeCode;
    }
}

}  // namespace
