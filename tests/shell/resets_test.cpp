/*
 * Checks the three ways play state is reset: a new game, the move to the next level, and the loss
 * of a life. Each test fills the state and object tables with values the reset must change and
 * values it must keep, runs one reset, then checks both groups field by field. The ResetsFrom
 * helpers wrap each reset and capture standard output so the level loader's messages stay out of
 * the test log. Further tests cover reloading a level file after a death, the frames of the death
 * animation, and the count of lives a game allows.
 */
#include "support/fixture.h"
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "shell/play_loop.h"
#include "platform/platform.h"
#include "core/resources.h"

using Resets = GameFixture;

// No reset is called here: this is the state every test of this fixture starts from, so later
// tests can compare their results with it.
TEST_F(Resets, NewGameStartsLevelOneWithFiveLivesAndStartingArmour)
{
    EXPECT_EQ(gs->level, 1);
    EXPECT_EQ(gs->lives, 5);
    EXPECT_STREQ(gs->livesText, "5");
    EXPECT_EQ(gs->timeLeft, 200);
    EXPECT_EQ(gs->heroY, 10);
    EXPECT_EQ(gs->armour[SIDE_LEFT], 2);
    EXPECT_EQ(gs->armour[SIDE_RIGHT], 2);
    EXPECT_EQ(gs->armour[SIDE_TOP], 1);
    EXPECT_EQ(gs->armour[SIDE_BOTTOM], 1);
    EXPECT_EQ(gs->hookY, -230);
    EXPECT_EQ(gs->jumpLimit, 24);
}

namespace {

// Helpers that run one reset each. Output printed during the reset is captured and then thrown
// away.
struct ResetsFrom : GameFixture {
    void load()
    {
        testing::internal::CaptureStdout();
        newGame(*world);
        testing::internal::GetCapturedStdout();
    }
    // Every object table in use, as in the middle of a level.
    void dirtyTables()
    {
        // Setting each byte of the active arrays to 1 marks every slot as in use, so
        // expectTablesEmpty shows the reset cleared each slot and not just a count.
        memset(world->cannons.active, 1, sizeof world->cannons.active);
        memset(world->projectiles.active, 1, sizeof world->projectiles.active);
        memset(world->enemies.active, 1, sizeof world->enemies.active);
        world->blocks.count = 40;
        world->platforms.count = 7;
        world->enemies.animTick = 33;
        world->enemies.bossHealth = 1;
    }
    void expectTablesEmpty()
    {
        // Checks the first 50 cannon slots, 300 projectile slots and 25 enemy slots. ASSERT stops
        // at the first slot still set and reports its index.
        for (int i = 0; i < 50; i++) ASSERT_EQ(world->cannons.active[i], 0) << i;
        for (int i = 0; i < 300; i++) ASSERT_EQ(world->projectiles.active[i], 0) << i;
        for (int i = 0; i < 25; i++) ASSERT_EQ(world->enemies.active[i], 0) << i;
        EXPECT_EQ(world->blocks.count, 0);
    }
    void nextLevelNoScreen() { nextLevel(*world, false); }
    void lose()
    {
        // loseLife is handed an eight-byte buffer. Nothing here reads it back.
        char name[8];
        testing::internal::CaptureStdout();
        loseLife(*world, name);
        testing::internal::GetCapturedStdout();
    }
};

TEST_F(ResetsFrom, NewGameAfterAnAbandonedGame)
{
    // Every byte of the state becomes 0x5A first. Any field newGame leaves alone then still reads
    // 0x5A, as heldJump does below, instead of passing by chance as zero.
    memset(gs, 0x5A, sizeof *gs);
    dirtyTables();
    load();
    EXPECT_EQ(gs->extraLifePoints, 0);
    EXPECT_EQ(gs->level, 1);
    EXPECT_EQ(gs->walkTick, 0);
    EXPECT_EQ(gs->scrollX, 0);
    EXPECT_EQ(gs->heroY, 10);
    EXPECT_EQ(gs->jumpTick, 0);
    EXPECT_EQ(gs->fallTick, 0);
    EXPECT_EQ(gs->frameTick, 0);
    EXPECT_EQ(gs->pose, 2);
    EXPECT_EQ(gs->speed, 0);
    EXPECT_EQ(gs->speedStep, 0);
    EXPECT_EQ(gs->playing, 1);
    EXPECT_EQ(gs->fallSpeed, 0);
    EXPECT_EQ(gs->hookY, -230);
    EXPECT_EQ(gs->craneState, 0);
    EXPECT_EQ(gs->coins, 0);
    EXPECT_EQ(gs->prevScrollX, 0);
    EXPECT_EQ(gs->canUp, 1);
    EXPECT_EQ(gs->canDown, 1);
    EXPECT_EQ(gs->canLeft, 1);
    EXPECT_EQ(gs->canRight, 1);
    EXPECT_EQ(gs->hit, 0);
    EXPECT_EQ(gs->jumpLimit, 24);
    EXPECT_EQ(gs->onLadder, 0);
    EXPECT_EQ(gs->climbing, 0);
    EXPECT_EQ(gs->climbTick, 0);
    EXPECT_EQ(gs->gear, 0);
    EXPECT_EQ(gs->hurtTimer, 0);
    EXPECT_EQ(gs->armourPending, 0);
    EXPECT_EQ(gs->armour[SIDE_TOP], 1);
    EXPECT_EQ(gs->armour[SIDE_BOTTOM], 1);
    EXPECT_EQ(gs->armour[SIDE_LEFT], 2);
    EXPECT_EQ(gs->armour[SIDE_RIGHT], 2);
    EXPECT_EQ(gs->facing, 2);
    EXPECT_EQ(gs->lastDir, 2);
    EXPECT_EQ(gs->checkpointCol, 0);
    EXPECT_EQ(gs->checkpointRow, 0);
    EXPECT_EQ(gs->checkpointFlagY, 0);
    EXPECT_EQ(gs->checkpointSet, 0);
    EXPECT_EQ(gs->heldUp, 0);
    EXPECT_EQ(gs->heldLeft, 0);
    EXPECT_EQ(gs->heldDown, 0);
    EXPECT_EQ(gs->heldRight, 0);
    EXPECT_EQ(gs->heldRun, 0);
    EXPECT_EQ(gs->heldJump, 0x5A);  // a release lost in a menu is not invented
    EXPECT_EQ(gs->timeLeft, 200);
    EXPECT_EQ(gs->score, 0);
    EXPECT_EQ(gs->lives, 5);
    EXPECT_STREQ(gs->livesText, "5");
    EXPECT_STREQ(gs->scoreText, "0");
    EXPECT_STREQ(gs->levelText, "1");
    EXPECT_EQ(gs->backColour, platformMapRGB(0, 0, 0));
    // takenCoins holds one flag per map cell, 13 rows of 400 columns, indexed as row * 400 +
    // column.
    for (int i = 0; i < 13 * 400; i++) ASSERT_EQ(gs->takenCoins[i], 0) << i;
    expectTablesEmpty();
    EXPECT_EQ(world->platforms.count, 0);
    EXPECT_EQ(world->enemies.animTick, 0);
    // bossHealth was set to 1 by dirtyTables, so reading 3 shows newGame restores it.
    EXPECT_EQ(world->enemies.bossHealth, 3);
}

TEST_F(ResetsFrom, NextLevelResetsTheLevelAndKeepsTheHerosBelongings)
{
    dirtyTables();
    // The first three cells of level 2's row 0 are set. After the change of level, the background
    // colour is built from them in that order (36, 73, 170), and the cells read 0.
    put(0, 0, 36, 2);
    put(0, 1, 73, 2);
    put(0, 2, 170, 2);
    // Values the reset must change.
    gs->scrollX = 3000;
    gs->heroY = 120;
    gs->walkTick = 17;
    gs->speed = 20;
    gs->speedStep = 4;
    gs->jumpTick = 5;
    gs->fallTick = 9;
    gs->frameTick = 13;
    gs->pose = 1;
    gs->facing = 1;
    gs->hit = 1;
    gs->onLadder = 1;
    gs->armourPending = 1;
    gs->checkpointCol = 40;
    gs->checkpointRow = 9;
    gs->checkpointSet = 1;
    gs->hurtTimer = 30;
    gs->timeLeft = 57;
    gs->canUp = gs->canDown = gs->canLeft = gs->canRight = 0;
    gs->heldUp = gs->heldLeft = gs->heldDown = gs->heldRight = gs->heldRun = 1;
    gs->takenCoins[77] = 1;
    // Values it must keep.
    gs->coins = 13;
    gs->score = 4321;
    gs->lives = 3;
    gs->extraLifePoints = 1234;
    gs->armour[SIDE_LEFT] = 0;
    gs->armour[SIDE_TOP] = 2;
    gs->gear = 2;
    gs->hookY = -100;
    gs->hookTick = 4;
    gs->craneRow = 6;
    gs->craneCol = 50;
    gs->craneState = 3;
    gs->craneKind = 2;
    gs->climbing = 1;
    gs->jumpHold = 11;
    gs->fallSpeed = 3;
    gs->jumpLimit = 40;
    gs->checkpointFlagY = 99;
    gs->prevScrollX = 2990;
    gs->heldJump = 1;
    strcpy(gs->timeText, "57");
    // Takes a byte copy of the state before the reset, so each field that must be kept is compared
    // with its own earlier value.
    GameState before;
    memcpy(&before, gs, sizeof before);

    nextLevelNoScreen();

    EXPECT_EQ(gs->level, 2);
    EXPECT_STREQ(gs->levelText, "2");
    EXPECT_EQ(gs->scrollX, 0);
    EXPECT_EQ(gs->heroY, 10);
    EXPECT_EQ(gs->walkTick, 0);
    EXPECT_EQ(gs->speed, 0);
    EXPECT_EQ(gs->speedStep, 0);
    EXPECT_EQ(gs->jumpTick, 0);
    EXPECT_EQ(gs->fallTick, 0);
    EXPECT_EQ(gs->frameTick, 0);
    EXPECT_EQ(gs->pose, 2);
    EXPECT_EQ(gs->facing, 2);
    EXPECT_EQ(gs->hit, 0);
    EXPECT_EQ(gs->onLadder, 0);
    EXPECT_EQ(gs->armourPending, 0);
    EXPECT_EQ(gs->checkpointCol, 0);
    EXPECT_EQ(gs->checkpointRow, 0);
    EXPECT_EQ(gs->checkpointSet, 0);
    EXPECT_EQ(gs->hurtTimer, 0);
    // The four can flags were all 0, so a sum of 4 stands for each of them being back at 1. The
    // held flags, all 1 before, must sum to 0.
    EXPECT_EQ(gs->canUp + gs->canDown + gs->canLeft + gs->canRight, 4);
    EXPECT_EQ(gs->heldUp + gs->heldLeft + gs->heldDown + gs->heldRight + gs->heldRun, 0);
    EXPECT_EQ(gs->timeLeft, 200);
    // A new level clears the taken coins. A lost life keeps them, as the next test shows with
    // takenCoins[401].
    EXPECT_EQ(gs->takenCoins[77], 0);
    EXPECT_EQ(gs->backColour, platformMapRGB(36, 73, 170));
    EXPECT_EQ(mapCell(2, 0, 0) + mapCell(2, 0, 1) + mapCell(2, 0, 2), 0);
    expectTablesEmpty();
    EXPECT_EQ(world->platforms.count, 0);

    EXPECT_EQ(gs->coins, before.coins);
    EXPECT_EQ(gs->score, before.score);
    EXPECT_EQ(gs->lives, before.lives);
    EXPECT_EQ(gs->extraLifePoints, before.extraLifePoints);
    // Compares armour slots 1 to 4 one by one, and names the slot on failure.
    for (int side = 1; side <= 4; side++) EXPECT_EQ(gs->armour[side], before.armour[side]) << side;
    EXPECT_EQ(gs->gear, before.gear);
    EXPECT_EQ(gs->hookY, before.hookY);
    EXPECT_EQ(gs->hookTick, before.hookTick);
    EXPECT_EQ(gs->craneRow, before.craneRow);
    EXPECT_EQ(gs->craneCol, before.craneCol);
    EXPECT_EQ(gs->craneState, before.craneState);
    EXPECT_EQ(gs->craneKind, before.craneKind);
    EXPECT_EQ(gs->climbing, before.climbing);
    EXPECT_EQ(gs->jumpHold, before.jumpHold);
    EXPECT_EQ(gs->fallSpeed, before.fallSpeed);
    EXPECT_EQ(gs->jumpLimit, before.jumpLimit);
    EXPECT_EQ(gs->checkpointFlagY, before.checkpointFlagY);
    EXPECT_EQ(gs->prevScrollX, before.prevScrollX);
    // heldJump stays 1 while the other held flags are cleared.
    EXPECT_EQ(gs->heldJump, 1);
    // The time text waits for the first countdown of the new level.
    EXPECT_STREQ(gs->timeText, "57");
    // livesText was never set to "3" here, yet it reads "3", so the change of level rebuilds it
    // from lives.
    EXPECT_STREQ(gs->livesText, "3");
}

TEST_F(ResetsFrom, LoseLifeResetsTheHeroAndKeepsTheRest)
{
    dirtyTables();
    gs->platformIndex = 99;
    // Values the reset must change.
    gs->scrollX = 800;
    gs->prevScrollX = 800;
    gs->heroY = 100;
    gs->walkTick = 12;
    gs->jumpTick = 3;
    gs->fallTick = 7;
    gs->pose = 1;
    gs->facing = 1;
    gs->lastDir = 1;
    gs->hit = 1;
    gs->onLadder = 1;
    gs->gear = 1;
    gs->armour[SIDE_LEFT] = 0;
    gs->armour[SIDE_RIGHT] = 1;
    gs->armour[SIDE_TOP] = 0;
    gs->armour[SIDE_BOTTOM] = 2;
    gs->armourPending = 1;
    gs->hurtTimer = 20;
    gs->hookY = 40;
    gs->craneState = 2;
    gs->timeLeft = 12;
    gs->score = 300;
    gs->lives = 4;
    // Values it must keep.
    gs->speed = 17;
    gs->speedStep = 2;
    gs->fallSpeed = 2;
    gs->climbing = 1;
    gs->climbTick = 25;
    gs->coins = 9;
    gs->extraLifePoints = 777;
    gs->takenCoins[401] = 1;
    // The checkpoint is marked as set but has row 0. The restart below still goes to scrollX 0 and
    // heroY 10, not to column 30.
    gs->checkpointCol = 30;
    gs->checkpointRow = 0;
    gs->checkpointSet = 1;
    gs->checkpointFlagY = 55;
    gs->heldLeft = gs->heldRun = gs->heldJump = 1;
    // The platform table keeps its count and positions across the death, unlike the cannon,
    // projectile, enemy and block tables.
    world->platforms.count = 2;
    world->platforms.x[1] = 432;
    // Events waiting during the animation stay unread.
    press(BUTTON_RIGHT);

    lose();

    EXPECT_EQ(gs->lives, 3);
    EXPECT_STREQ(gs->livesText, "3");
    // Each lost life costs 1000 points: 300 - 1000 = -700. A negative score is kept and printed
    // with its sign.
    EXPECT_EQ(gs->score, -700);
    EXPECT_STREQ(gs->scoreText, "-700");
    EXPECT_EQ(gs->scrollX, 0);
    EXPECT_EQ(gs->heroY, 10);
    EXPECT_EQ(gs->walkTick, 0);
    EXPECT_EQ(gs->jumpTick, 0);
    EXPECT_EQ(gs->fallTick, 0);
    EXPECT_EQ(gs->pose, 2);
    EXPECT_EQ(gs->facing, 2);
    EXPECT_EQ(gs->lastDir, 2);
    EXPECT_EQ(gs->hit, 0);
    EXPECT_EQ(gs->onLadder, 0);
    EXPECT_EQ(gs->gear, 0);
    EXPECT_EQ(gs->armour[SIDE_TOP], 1);
    EXPECT_EQ(gs->armour[SIDE_BOTTOM], 1);
    EXPECT_EQ(gs->armour[SIDE_LEFT], 2);
    EXPECT_EQ(gs->armour[SIDE_RIGHT], 2);
    EXPECT_EQ(gs->armourPending, 0);
    EXPECT_EQ(gs->hurtTimer, 0);
    EXPECT_EQ(gs->hookY, -230);
    EXPECT_EQ(gs->craneState, 0);
    EXPECT_EQ(gs->timeLeft, 200);
    expectTablesEmpty();

    EXPECT_EQ(gs->speed, 17);
    EXPECT_EQ(gs->speedStep, 2);
    EXPECT_EQ(gs->fallSpeed, 2);
    EXPECT_EQ(gs->climbing, 1);
    EXPECT_EQ(gs->climbTick, 25);
    EXPECT_EQ(gs->coins, 9);
    EXPECT_EQ(gs->extraLifePoints, 777);
    EXPECT_EQ(gs->takenCoins[401], 1);
    EXPECT_EQ(gs->checkpointCol, 30);  // a row of 0 is no usable checkpoint
    EXPECT_EQ(gs->checkpointRow, 0);
    EXPECT_EQ(gs->checkpointSet, 1);
    EXPECT_EQ(gs->checkpointFlagY, 55);
    EXPECT_EQ(gs->heldLeft + gs->heldRun + gs->heldJump, 3);
    EXPECT_EQ(world->platforms.count, 2);
    EXPECT_EQ(world->platforms.x[1], 432);
    // The one queued press is still waiting after loseLife, so its animation loop has not read any
    // input.
    EXPECT_EQ(fake().events.size(), 1u);
}

TEST_F(ResetsFrom, LoseLifeReloadsTheLevelButCoinsStayTaken)
{
    // Writes a level file of 13 lines with 400 space-separated codes each. It is named by the
    // level number, 3, in a temporary directory.
    std::string dir = makeTempDir("reload");
    std::string text;
    for (int r = 0; r < 13; r++)
        for (int c = 0; c < 400; c++) {
            int code = 0;
            // Row 0 columns 0 to 2 carry the background colour components 219, 36 and 85, checked
            // at the end through platformMapRGB.
            if (r == 0 && c < 3) code = (c == 0 ? 219 : c == 1 ? 36 : 85);
            if (r == 5 && (c == 10 || c == 11)) code = 37;
            if (r == 8 && c == 20) code = 5;    // crumbling block
            if (r == 8 && c == 21) code = 25;   // crane button
            if (r == 7 && c == 22) code = 152;  // enemy marker
            if (r == 6 && c == 23) code = 200;  // platform marker
            text += std::to_string(code) + (c == 399 ? "\n" : " ");
        }
    FILE* f = fopen((dir + "/3").c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs(text.c_str(), f);
    fclose(f);
    // loseLife finds the level file by its number in the working directory, so the test moves
    // there before the reload.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    gs->level = 3;
    // The level as play left it: a coin taken, the changing cells consumed.
    put(5, 10, 0);
    gs->takenCoins[5 * 400 + 10] = 1;
    gs->heroY = 100;
    lose();
    // Leaves the temporary directory before deleting its file and the directory itself.
    chdirToEmpty();
    remove((dir + "/3").c_str());
    rmdir(dir.c_str());
    // The file has 37 at row 5 column 10, but the taken flag keeps that cell empty. Its neighbour
    // at column 11 and the other changing cells come back from the file.
    EXPECT_EQ(mapCell(3, 5, 10), 0);
    EXPECT_EQ(mapCell(3, 5, 11), 37);
    EXPECT_EQ(mapCell(3, 8, 20), 5);
    EXPECT_EQ(mapCell(3, 8, 21), 25);
    EXPECT_EQ(mapCell(3, 7, 22), 152);
    EXPECT_EQ(mapCell(3, 6, 23), 200);
    EXPECT_EQ(mapCell(3, 0, 0), 0);
    EXPECT_EQ(gs->backColour, platformMapRGB(219, 36, 85));
    EXPECT_EQ(gs->takenCoins[5 * 400 + 10], 1);
}

// The death animation: 33 frames rising 2 pixels each, then the fall to
// below 220, each frame flipping first so it shows what the one before drew.
TEST_F(ResetsFrom, DeathAnimationRisesThenFalls)
{
    // A tile of code 1 at row 10 column 3 gives the tile window a known blit, checked as the third
    // call of every frame.
    put(10, 3, 1);
    // frameTick starts at 0, so the loop's tick, advanced before each check, matches the game's
    // counter frame by frame.
    gs->heroY = 100;
    gs->frameTick = 0;
    uint32_t clockBefore = fake().clock;
    lose();
    // Cut the log into frames at the flips.
    std::vector<std::vector<FakeCall>> frames;
    for (const FakeCall& c : fake().log) {
        if (c.kind == CALL_FLIP) frames.emplace_back();
        // Sound and music calls are left out so that each frame's list starts flip, fill, tile
        // window.
        if (c.kind == CALL_CHUNK || c.kind == CALL_MUSIC) continue;
        ASSERT_FALSE(frames.empty()) << "drawing before the first flip";
        frames.back().push_back(c);
    }
    const int rising = 33;
    // Falling frames: (220 - 34) / 2 + 1 = 94. With 33 rising frames that makes 127 frames, so 127
    // flips.
    const int falling = (220 - 34) / 2 + 1;  // from 34 down to 220
    ASSERT_EQ((int)frames.size(), rising + falling);
    int tick = 0;
    for (int i = 0; i < (int)frames.size(); i++) {
        SCOPED_TRACE(i);
        // The counter runs 1, 2 … 19, 0 and repeats. The hero is drawn on the 11 values from 0 to
        // 10 and hidden on 11 to 19.
        tick = (tick + 1) % 20;
        const std::vector<FakeCall>& f = frames[i];
        ASSERT_GE(f.size(), 2u);
        EXPECT_EQ(f[0].kind, CALL_FLIP);
        EXPECT_EQ(f[1].kind, CALL_FILL);
        EXPECT_EQ(f[1].value, (int)gs->backColour);
        EXPECT_EQ(f[2].kind, CALL_BLIT);  // the tile window
        EXPECT_EQ(f[2].image, TileImages[1]);
        // Rising frame i draws at 100 - 2i, so the last one (i = 32) is at 36. Falling starts at
        // 34 and reaches 220 on frame 126.
        int expectedY = i < rising ? 100 - 2 * i : 34 + 2 * (i - rising);
        int heroImage = i < rising ? 127 : 128;
        int heroBlits = 0;
        for (const FakeCall& c : f)
            if (c.kind == CALL_BLIT && c.x == 144 && (c.image == SpriteImages[127] || c.image == SpriteImages[128])) {
                heroBlits++;
                EXPECT_EQ(c.image, SpriteImages[heroImage]);
                EXPECT_EQ(c.y, expectedY);
            }
        // The dying hero blinks: he is drawn while the frame counter is 10 or less.
        EXPECT_EQ(heroBlits, tick <= 10 ? 1 : 0) << "frameTick " << tick;
    }
    // Every frame is paced.
    EXPECT_GE(fake().clock - clockBefore, (uint32_t)(rising + falling) * 11);
}

// From the fixture's 5 lives, losses continue until lives is -1: six losses in all, and each costs
// 1000 points. The size check ends the loop if lives never drops below 0.
TEST_F(ResetsFrom, SixLivesInAll)
{
    std::vector<int> left;
    while (gs->lives >= 0) {
        lose();
        left.push_back(gs->lives);
        ASSERT_LE(left.size(), 10u);
    }
    EXPECT_EQ(left, (std::vector<int>{4, 3, 2, 1, 0, -1}));
    EXPECT_EQ(gs->score, -6000);
}

}  // namespace
