// The hero's movement through real play frames with scripted buttons on small
// maps: walking and its decay, jumps, falls, walls, one-way ledges, ladders,
// pits, deadly tiles and the level's ends.
//
// A button pressed before a frame is read by that frame's event step, after
// the movement steps, so a press moves the hero from the next frame on.
#include <vector>
#include "support/fixture.h"
#include "platform/platform.h"
#include "shell/play_loop.h"
#include "sound/sound.h"
#include "player/player.h"

namespace {

struct Movement : GameFixture {
    void SetUp() override
    {
        GameFixture::SetUp();
        floor();
        standAt(200, 11);  // scrollX 56, heroY 150
    }
    // One frame; answers how far the scroll moved in it.
    int stepX()
    {
        int before = gs->scrollX;
        frames(1);
        return gs->scrollX - before;
    }
    int stepY()
    {
        int before = gs->heroY;
        frames(1);
        return gs->heroY - before;
    }
    // Frames that may take a life: the reset reads a level file that these
    // tests do not write, and its message is not wanted in the output.
    void quietFrames(int n)
    {
        testing::internal::CaptureStdout();
        frames(n);
        testing::internal::GetCapturedStdout();
    }
};

TEST_F(Movement, WalkFromRestOnePixelUpToSpeed18ThenTwo)
{
    press(BUTTON_RIGHT);
    EXPECT_EQ(stepX(), 0) << "the press is read after this frame's movement";
    // In the k-th frame with the button held the speed step sees k + 1.
    for (int k = 1; k <= 40; k++) {
        int dx = stepX();
        int seen = k + 1 <= 24 ? k + 1 : (k % 2 == 0 ? 25 : 26);
        EXPECT_EQ(dx, seen <= 18 ? 1 : 2) << "held frame " << k;
        // Net +1 per frame on the ground, then 25 and 24 in turn after the decay.
        EXPECT_EQ(gs->speed, seen - 1) << "held frame " << k;
    }
    EXPECT_EQ(gs->pose, 2);
    EXPECT_EQ(gs->facing, 2);
    EXPECT_EQ(gs->lastDir, 2);
}

TEST_F(Movement, ReleasedWalkDecaysOnePerFrame)
{
    press(BUTTON_RIGHT);
    frames(30);
    release(BUTTON_RIGHT);
    frames(1);  // still held during its movement
    ASSERT_EQ(gs->speed, 24);
    std::vector<int> steps;
    for (int i = 0; i < 27; i++) steps.push_back(stepX());
    // 24..19 walk 2 pixels, 18..1 walk 1, 0 stands.
    std::vector<int> expected(6, 2);
    expected.insert(expected.end(), 18, 1);
    expected.insert(expected.end(), 3, 0);
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(gs->speed, 0);
}

TEST_F(Movement, TapsFromRestAreNotSymmetric)
{
    // A left tap gives speed -2 and a step of 0: no move at all.
    press(BUTTON_LEFT);
    frames(1);
    release(BUTTON_LEFT);
    EXPECT_EQ(stepX(), 0);
    EXPECT_EQ(gs->speedStep, 0);
    EXPECT_EQ(gs->speed, -1);
    EXPECT_EQ(stepX(), 0);
    EXPECT_EQ(gs->speed, 0);
    EXPECT_EQ(gs->facing, 1);

    // A right tap gives speed 2 and a step of 1: one pixel in the tap's
    // frame, and the speed 1 left after the decay walks one more.
    press(BUTTON_RIGHT);
    frames(1);
    release(BUTTON_RIGHT);
    EXPECT_EQ(stepX(), 1);
    EXPECT_EQ(gs->speedStep, 1);
    EXPECT_EQ(gs->speed, 1);
    EXPECT_EQ(stepX(), 1);
    EXPECT_EQ(stepX(), 0);
    EXPECT_EQ(gs->scrollX, 58);
}

TEST_F(Movement, JumpReleasedAtOnceRisesTenPixelsInEightFrames)
{
    press(BUTTON_R);
    release(BUTTON_R);
    frames(1);
    ASSERT_EQ(gs->jumpTick, 8);
    ASSERT_EQ(gs->heldJump, 0);
    std::vector<int> rise;
    for (int i = 0; i < 8; i++) rise.push_back(stepY());
    EXPECT_EQ(rise, (std::vector<int>{-2, -2, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(gs->heroY, 140);
    EXPECT_EQ(gs->jumpTick, 0);
    // The frame that ends the rise already sets the fall going at 1.
    EXPECT_EQ(gs->fallSpeed, 1);
    EXPECT_EQ(stepY(), 1);
}

TEST_F(Movement, HeldJumpRisesTwoPixelsPerFrameUntilTheHoldLimit)
{
    press(BUTTON_R);
    frames(1);
    int top = gs->heroY, frameOfTop = 0, twoPixelFrames = 0;
    for (int f = 1; f <= 40; f++) {
        int dy = stepY();
        if (dy == -2) twoPixelFrames++;
        if (gs->heroY < top) top = gs->heroY, frameOfTop = f;
    }
    // Standing still the limit is 20: 21 held frames at jumpTick 8, then the
    // tail 7, 6 (2 pixels) and 5..0 (1 pixel).
    EXPECT_EQ(twoPixelFrames, 22);
    EXPECT_EQ(top, 100);
    EXPECT_EQ(frameOfTop, 28);
    // He comes back down to the floor.
    frames(60);
    EXPECT_EQ(gs->heroY, 150);
    EXPECT_EQ(gs->canDown, 0);
}

TEST_F(Movement, CeilingEndsAJumpWithASound)
{
    // A solid tile in the row the up probe reads, (heroY - 1) / 16 = 9.
    fill(9, 12, 9, 13, 1);
    press(BUTTON_R);
    frames(1);
    ASSERT_EQ(gs->jumpTick, 8);
    fake().log.clear();
    frames(1);
    EXPECT_EQ(soundPlays(SOUND_CEILING), 1);
    EXPECT_EQ(gs->jumpTick, 0);
    EXPECT_EQ(gs->heroY, 150);
    frames(5);
    EXPECT_EQ(soundPlays(SOUND_CEILING), 1) << "only while a rise was under way";
}

TEST_F(Movement, FallAcceleratesFromOneToThreePixels)
{
    standAt(200, 11);
    gs->heroY = 20;
    std::vector<int> drops;
    for (int f = 1; f <= 20; f++) drops.push_back(stepY());
    // The first frame has no speed yet; then 6 frames at 1, 8 at 2, then 3.
    std::vector<int> expected{0};
    expected.insert(expected.end(), 6, 1);
    expected.insert(expected.end(), 8, 2);
    expected.insert(expected.end(), 5, 3);
    EXPECT_EQ(drops, expected);
    frames(40);
    EXPECT_EQ(gs->heroY, 150);
    EXPECT_EQ(gs->fallTick, 0);
    EXPECT_EQ(gs->fallSpeed, 3) << "landing does not reset the fall speed";
}

TEST_F(Movement, NewFallAfterALongOneStartsAtThree)
{
    fill(11, 15, 12, 399, 0);  // the floor ends at x 239
    gs->heroY = 20;
    frames(60);
    ASSERT_EQ(gs->heroY, 150);
    press(BUTTON_RIGHT);
    int firstDrop = 0, xBefore = 0;
    for (int f = 0; f < 60 && firstDrop == 0; f++) {
        xBefore = gs->scrollX + 144;
        firstDrop = stepY();
    }
    EXPECT_EQ(firstDrop, 3);
    EXPECT_GE(xBefore, 238) << "the left foot (x offset 2) is past the edge";
    EXPECT_LE(xBefore, 239);
}

TEST_F(Movement, WallsStopTheHeroWithOnePixelOverlap)
{
    fill(0, 16, 10, 16, 1);  // x 256..271
    press(BUTTON_RIGHT);
    frames(60);
    // The probe looks at x offset 14, so offsets 14 and 15 end in the wall.
    EXPECT_EQ(gs->scrollX + 144, 242);
    EXPECT_EQ(gs->canRight, 0);
    EXPECT_EQ(gs->speed, 0);
    release(BUTTON_RIGHT);
    frames(1);

    fill(0, 20, 10, 20, 1);  // x 320..335
    standAt(400, 11);
    press(BUTTON_LEFT);
    frames(80);
    // The probe looks at x offset 1, so offsets 0 and 1 end in the wall.
    EXPECT_EQ(gs->scrollX + 144, 334);
    EXPECT_EQ(gs->canLeft, 0);
    EXPECT_EQ(gs->speed, 0);
}

TEST_F(Movement, OneWayLedgeCatchesFromAboveAndLetsThroughFromBelow)
{
    fill(8, 11, 8, 14, 7);  // top edge at y 128
    // Dropped from above he stands on it.
    gs->heroY = 20;
    frames(40);
    EXPECT_EQ(gs->heroY, 102);
    EXPECT_EQ(gs->canDown, 0);

    // From the floor a held jump passes up through it and lands on it.
    standAt(200, 11);
    gs->fallTick = 0;
    press(BUTTON_R);
    frames(29);
    EXPECT_EQ(gs->heroY, 100) << "the ledge does not stop the rise";
    release(BUTTON_R);
    frames(30);
    EXPECT_EQ(gs->heroY, 102);
    EXPECT_EQ(gs->canDown, 0);
}

TEST_F(Movement, LadderClimbAndHang)
{
    fill(4, 12, 10, 12, 23);  // ladder in column 12, rows 4..10
    press(BUTTON_UP);
    frames(1);
    for (int f = 0; f < 20; f++) EXPECT_EQ(stepY(), -1);
    EXPECT_EQ(gs->climbing, 1);
    EXPECT_EQ(gs->climbTick, 20);
    // No button held: he hangs on the ladder, no fall.
    release(BUTTON_UP);
    frames(1);
    for (int f = 0; f < 30; f++) EXPECT_EQ(stepY(), 0);
    EXPECT_EQ(gs->climbing, 1);
    EXPECT_EQ(gs->canDown, 1);
    // Left and right buttons neither walk nor build speed while climbing.
    press(BUTTON_RIGHT);
    frames(1);
    EXPECT_EQ(stepX(), 1);
    EXPECT_EQ(gs->speed, 0);
    release(BUTTON_RIGHT);
    // Down climbs back 1 pixel per frame until he stands.
    press(BUTTON_DOWN);
    frames(1);
    ASSERT_EQ(gs->heroY, 129);
    int downFrames = 0;
    while (stepY() == 1 && downFrames < 50) downFrames++;
    EXPECT_EQ(downFrames, 21);
    EXPECT_EQ(gs->heroY, 150);
    EXPECT_EQ(gs->canDown, 0);
}

TEST_F(Movement, PitDeathAtHeroY175)
{
    fill(11, 15, 12, 20, 0);  // a pit at x 240..335
    gs->scrollX = 240 - 144 + 10;
    gs->prevScrollX = gs->scrollX;
    int framesToDeath = 0;
    while (soundPlays(SOUND_DEATH) == 0 && framesToDeath < 100) {
        testing::internal::CaptureStdout();
        frames(1);
        testing::internal::GetCapturedStdout();
        framesToDeath++;
    }
    EXPECT_EQ(soundPlays(SOUND_DEATH), 1);
    EXPECT_EQ(gs->lives, 4);
    EXPECT_EQ(gs->scrollX, 0);
    EXPECT_EQ(gs->heroY, 10);
    // From 150 at 0, 1 x6, 2 x8: 172 after 15 frames, 175 after the 16th.
    EXPECT_EQ(framesToDeath, 16);
}

struct DeadlyCase {
    int row, column;  // the deadly tile
    int heroY;        // where the hero starts (150 stands on the floor)
    bool dies;
    const char* what;
};

TEST_F(Movement, DeadlyTileOnlyWhileStanding)
{
    const DeadlyCase cases[] = {
        {10, 12, 150, true, "standing: row (heroY + 10) / 16 at x offset 4"},
        {10, 13, 150, true, "standing: x offset 12"},
        {10, 14, 150, false, "standing: column past x offset 12"},
        {9, 12, 150, false, "standing: only his head in the tile"},
        {5, 12, 70, false, "in the air inside it"},
    };
    for (const DeadlyCase& c : cases) {
        SetUp();
        put(c.row, c.column, 21);
        gs->heroY = c.heroY;
        int deathFrame = 0;
        for (int f = 1; f <= 5 && !deathFrame; f++) {
            quietFrames(1);
            if (soundPlays(SOUND_DEATH)) deathFrame = f;
        }
        EXPECT_EQ(deathFrame != 0, c.dies) << c.what;
        if (c.dies) {
            EXPECT_EQ(deathFrame, 1) << c.what;
        }
    }
}

TEST_F(Movement, FallingOntoADeadlyTileKillsInTheFrameAfterLanding)
{
    fill(5, 12, 10, 12, 21);  // a column of deadly tiles down to the floor
    gs->heroY = 100;
    int landed = 0, died = 0;
    for (int f = 1; f <= 30 && !died; f++) {
        quietFrames(1);
        if (!landed && gs->heroY == 150) landed = f;
        if (soundPlays(SOUND_DEATH)) died = f;
    }
    ASSERT_NE(landed, 0);
    EXPECT_EQ(died, landed + 1);
}

TEST_F(Movement, RightEndOfTheLevelAt6080)
{
    standAt(6078 + 144, 11);
    gs->speed = 25;
    gs->speedStep = 4;
    press(BUTTON_RIGHT);
    press(BUTTON_L);
    EXPECT_EQ(stepX(), 2);
    EXPECT_EQ(gs->scrollX, 6080);
    for (int f = 0; f < 20; f++) EXPECT_EQ(stepX(), 0);
    EXPECT_EQ(gs->canRight, 0);
    EXPECT_EQ(gs->speed, 0);
}

TEST_F(Movement, NegativeScrollBecomesOneNextFrame)
{
    standAt(144, 11);  // scrollX 0
    gs->speed = -7;    // a step of -1 now, 0 after one decay
    frames(1);
    EXPECT_EQ(gs->scrollX, -1);
    frames(1);
    EXPECT_EQ(gs->scrollX, 1);
    EXPECT_EQ(gs->heroX, 143) << "heroX is taken before the correction";
}

TEST_F(Movement, RunningAtFullSpeedKeepsGoingThroughAJump)
{
    press(BUTTON_RIGHT);
    press(BUTTON_L);
    frames(1);
    for (int k = 1; k <= 30; k++) {
        int dx = stepX();
        int expected = k <= 17 ? 1 : k <= 23 ? 2 : 4;
        EXPECT_EQ(dx, expected) << "held frame " << k;
    }
    // A jump with right still held keeps the running step in the air.
    press(BUTTON_R);
    release(BUTTON_R);
    frames(1);
    for (int f = 0; f < 20; f++) {
        EXPECT_EQ(stepX(), 4) << "frame " << f << " of the jump";
    }
    // Released run button: still running while the speed stays 25 or 26.
    release(BUTTON_L);
    frames(1);
    EXPECT_EQ(stepX(), 4);
    // Releasing right ends it once the speed drops below 25.
    release(BUTTON_RIGHT);
    frames(1);
    int dx = 4;
    int f = 0;
    while (dx == 4 && f < 5) dx = stepX(), f++;
    EXPECT_EQ(dx, 2);
    EXPECT_LE(f, 2);
}

TEST_F(Movement, ClimbingStandsStillWhileTheHookLiftsTheHero)
{
    struct Case {
        int craneState, up, down, dy;
    };
    // clang-format off
    const Case cases[] = {
        {CRANE_IDLE, 1, 0, -1}, {CRANE_IDLE, 0, 1, 1}, {CRANE_DOWN, 1, 0, -1}, {CRANE_LOWER, 0, 1, 1},
        {CRANE_LIFT, 1, 0, 0}, {CRANE_LIFT, 0, 1, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        gs->heroY = 100;
        gs->climbing = 1;
        gs->canUp = gs->canDown = 1;
        gs->heldUp = c.up;
        gs->heldDown = c.down;
        gs->craneState = c.craneState;
        climbStep(*gs);
        EXPECT_EQ(gs->heroY - 100, c.dy) << "crane state " << c.craneState << " up " << c.up;
    }
}

}  // namespace
