// Enemies coming to life ahead of the hero, walking, turning, stomped and
// hurting; cannons arming and firing, projectiles deflected; the boss's hits.
#include <algorithm>
#include <vector>
#include "support/fixture.h"
#include "objects/objects.h"
#include "sound/sound.h"

namespace {

// Every test starts on a floor with the hero standing at x 200 on row 11; loops that call SetUp()
// again start each case from that same state.
struct Enemies : GameFixture {
    void SetUp() override
    {
        GameFixture::SetUp();
        floor();
        standAt(200, 11);
    }
    EnemyTable& table() { return world->enemies; }
    void update() { updateEnemies(*world); }
};

TEST_F(Enemies, SpawnEighteenColumnsAheadWalkAndTurnAtAWall)
{
    standAt(144, 11);  // scrollX 0: the look-ahead column is 26
    put(10, 26, 156);
    put(10, 25, 158);  // never comes to life from here
    put(10, 20, 1);    // a wall at x 320..335
    // Column 26 gives x 26 × 16 = 416 and row 10 gives y 160. The spawned cell is cleared to 0,
    // while column 25 keeps its code and no second enemy appears.
    frames(1);
    ASSERT_EQ(table().active[0], 1);
    EXPECT_EQ(table().type[0], 156);
    EXPECT_EQ(table().x[0], 415) << "spawned at 416 and already walked left";
    EXPECT_EQ(table().y[0], 160);
    EXPECT_EQ(mapCell(1, 10, 26), 0);
    EXPECT_EQ(mapCell(1, 10, 25), 158);
    EXPECT_EQ(table().active[1], 0);
    // 415 − 79 = 336, the first pixel right of the wall, where the walker stops; the next frame
    // turns it and already moves it one pixel right.
    frames(79);
    EXPECT_EQ(table().x[0], 336);
    EXPECT_EQ(table().direction[0], 1);
    frames(1);
    EXPECT_EQ(table().x[0], 337) << "turned and moved back in the same frame";
    EXPECT_EQ(table().direction[0], 2);
}

TEST_F(Enemies, StompedFromAboveForTwoHundredPointsAndABounce)
{
    spawnEnemy(table(), 13, 10, 156);  // x 208, y 160
    gs->heroY = 140;                   // 20 above it, in the air
    // Worked numbers: 200 points go to both score and extraLifePoints, the bounce starts with
    // jumpTick 5, and the dying enemy is removed 39 frames after the stomp without scoring again
    // or hurting him.
    frames(1);
    EXPECT_EQ(table().dying[0], 1);
    EXPECT_EQ(gs->score, 200);
    EXPECT_STREQ(gs->scoreText, "200");
    EXPECT_EQ(gs->extraLifePoints, 200);
    EXPECT_EQ(gs->jumpTick, 5);
    EXPECT_EQ(soundPlays(SOUND_STOMP), 1);
    EXPECT_EQ(table().x[0], 208) << "one pixel right, onto the arc";
    EXPECT_EQ(table().y[0], 153);
    // armour[4] is still at its starting 1, so the stomp costs the hero nothing.
    EXPECT_EQ(gs->armour[4], 1);
    frames(1);
    EXPECT_EQ(gs->heroY, 139) << "the bounce rises";
    frames(38);
    EXPECT_EQ(table().active[0], 0) << "removed below the screen";
    EXPECT_EQ(gs->score, 200);
    EXPECT_EQ(gs->hurtTimer, 0);
}

TEST_F(Enemies, HurtsFromTheSideOnceThenPassesThrough)
{
    spawnEnemy(table(), 15, 10, 156);  // x 240, walking left toward him
    // After 25 frames the walker is at 215; on frame 26, at 214, it touches his right side.
    // hurtTimer reads 149 after the frame, against the 150 straight after resolveContact in the
    // table test.
    frames(25);
    EXPECT_EQ(gs->armour[2], 2);
    frames(1);
    EXPECT_EQ(table().x[0], 214);
    EXPECT_EQ(gs->armour[2], 1) << "his right side";
    EXPECT_EQ(gs->hurtTimer, 149);
    EXPECT_EQ(soundPlays(SOUND_HURT), 1);
    // The walker passes through to his left during the hurt time, without taking his left armour
    // and without dying.
    frames(40);
    EXPECT_EQ(gs->armour[1], 2) << "no contact while hurt";
    EXPECT_EQ(soundPlays(SOUND_HURT), 1);
    EXPECT_EQ(table().dying[0], 0);
}

TEST_F(Enemies, ContactOutcomesByTypeSideAndGear)
{
    // A positive outcome names the armour slot the contact takes, 1 to 4, and a negative one is a
    // kill worth that many points. ABOVE sets heroY 20 less than the enemy's y, HEAD 4 more, and
    // the sides put his x 10 pixels off the enemy's.
    enum { ABOVE, RIGHT, LEFT, HEAD };
    enum { NOTHING = 0, KILL200 = -200, KILL100 = -100 };  // else: the side hurt
    // Reading the table: type 151 does nothing from above or the side but hurts from below, and
    // gear 1 lets 152 and 154 be stomped. Gear 2 turns side contact with 150 or 154 into a kill,
    // but not with 156 or 160. 152, 158 and 162 die from the side with no gear, and every HEAD
    // case takes slot 3.
    struct Case {
        int type, gear, where, outcome;
    };
    // clang-format off
    const Case cases[] = {
        {150, 0, ABOVE, KILL200}, {150, 0, RIGHT, 2}, {150, 2, RIGHT, KILL100}, {150, 2, LEFT, KILL100},
        {152, 0, ABOVE, 4}, {152, 1, ABOVE, KILL200}, {152, 0, LEFT, KILL100},
        {154, 0, ABOVE, 4}, {154, 1, ABOVE, KILL200}, {154, 0, LEFT, 1}, {154, 2, RIGHT, KILL100},
        {156, 0, ABOVE, KILL200}, {156, 2, LEFT, 1},
        {158, 0, ABOVE, 4}, {158, 0, RIGHT, KILL100},
        {160, 1, ABOVE, 4}, {160, 2, RIGHT, 2},
        {162, 0, ABOVE, KILL200}, {162, 0, LEFT, KILL100},
        {151, 0, ABOVE, NOTHING}, {151, 0, RIGHT, NOTHING}, {151, 0, HEAD, 3},
        {150, 0, HEAD, 3}, {162, 2, HEAD, 3},
    };
    // clang-format on
    for (const Case& c : cases) {
        SetUp();
        gs->gear = c.gear;
        spawnEnemy(table(), 20, 6, c.type);  // x 320, y 96
        int heroX = c.where == RIGHT ? 310 : c.where == LEFT ? 330 : 320;
        gs->scrollX = heroX - 144;
        gs->heroY = c.where == ABOVE ? 76 : c.where == HEAD ? 100 : 86;
        resolveContact(*world, 0);
        std::vector<int> armour{gs->armour[1], gs->armour[2], gs->armour[3], gs->armour[4]};
        std::vector<int> expected{2, 2, 1, 1};
        // Slots 1 to 4 start at 2, 2, 1, 1, and a hurt takes one from the named slot.
        if (c.outcome > 0) expected[c.outcome - 1] -= 1;
        EXPECT_EQ(armour, expected) << c.type << " gear " << c.gear << " at " << c.where;
        EXPECT_EQ(table().dying[0], c.outcome < 0 ? 1 : 0) << c.type << " gear " << c.gear << " at " << c.where;
        EXPECT_EQ(gs->score, c.outcome < 0 ? -c.outcome : 0) << c.type << " gear " << c.gear << " at " << c.where;
        EXPECT_EQ(gs->hurtTimer, c.outcome > 0 ? 150 : 0) << c.type;
        // Only the 200-point kill from above bounces him, with jumpTick 5.
        EXPECT_EQ(gs->jumpTick, c.outcome == KILL200 ? 5 : 0) << c.type;
    }
}

TEST_F(Enemies, CannonArmedFiresAfterNineFramesThenEveryHundred)
{
    standAt(144, 11);  // heroCol 8, facing right: the look-ahead column is 26
    put(8, 26, 40);
    // The cannon is armed with timer 9 as its column enters the look-ahead, and it fires on frame
    // 10.
    frames(1);
    ASSERT_EQ(world->cannons.active[0], 1);
    EXPECT_EQ(world->cannons.timer[0], 9);
    frames(8);
    EXPECT_EQ(world->projectiles.active[0], 0);
    frames(1);
    ASSERT_EQ(world->projectiles.active[0], 1) << "frame 10";
    EXPECT_EQ(world->projectiles.direction[0], 1) << "toward the hero on the left";
    // Column 26 is x 416, and the shot has already moved 2 pixels left in its first frame; row 8
    // gives y 128.
    EXPECT_EQ(world->projectiles.x[0], 414) << "already 2 pixels on its way";
    EXPECT_EQ(world->projectiles.y[0], 128);
    frames(99);
    EXPECT_EQ(world->projectiles.active[1], 0);
    frames(1);
    EXPECT_EQ(world->projectiles.active[1], 1) << "frame 110";
    // 100 frames at 2 pixels each carry the first shot 200 pixels further left.
    EXPECT_EQ(world->projectiles.x[0], 414 - 200);
}

TEST_F(Enemies, ProjectilesTurnOnDeflectorsAndPassWhileTheHeroIsHurt)
{
    ProjectileTable& shots = world->projectiles;
    put(5, 22, 35);  // x 352, y 80
    put(2, 22, 36);  // y 32
    shots.active[0] = 1;
    shots.x[0] = 320;
    shots.y[0] = 80;
    shots.direction[0] = 2;
    // 16 updates at 2 pixels carry the shot from 320 to the deflector's 352; 24 more carry it up
    // 48 pixels, from y 80 to y 32.
    for (int i = 0; i < 16; i++) updateProjectiles(world->cannons, *gs, shots);
    EXPECT_EQ(shots.x[0], 352);
    EXPECT_EQ(shots.direction[0], 3) << "right meets 35: up";
    for (int i = 0; i < 24; i++) updateProjectiles(world->cannons, *gs, shots);
    EXPECT_EQ(shots.y[0], 32);
    EXPECT_EQ(shots.direction[0], 1) << "up meets 36: left";
    updateProjectiles(world->cannons, *gs, shots);
    EXPECT_EQ(shots.x[0], 350);

    // At the hero's chest: no effect while hurtTimer runs, a hit when it is 0.
    shots.x[0] = 202;
    shots.y[0] = 155;
    shots.direction[0] = 1;
    gs->hurtTimer = 3;
    updateProjectiles(world->cannons, *gs, shots);
    // Slots 3 and 4 are summed so the check holds whichever of them the shot takes; a hit also
    // costs 50 points and leaves the shot flying.
    EXPECT_EQ(gs->armour[3] + gs->armour[4], 2);
    EXPECT_EQ(gs->score, 0);
    gs->hurtTimer = 0;
    shots.x[0] = 202;
    updateProjectiles(world->cannons, *gs, shots);
    EXPECT_EQ(gs->armour[3] + gs->armour[4], 1);
    EXPECT_EQ(gs->score, -50);
    EXPECT_EQ(shots.active[0], 1);
}

TEST_F(Enemies, BossTakesThreeLandingsThenOpensTheExit)
{
    spawnEnemy(table(), 20, 10, 165);  // feet box at x 320, y 160
    // Clearing jumpTick and both speeds makes the values read after each call come from that
    // landing alone.
    auto landOnBoss = [&] {
        gs->scrollX = table().x[0] - 152;  // his centre over the boss
        gs->heroY = 104;                   // 20 above the boss's top
        gs->jumpTick = 0;
        gs->speed = 0;
        gs->speedStep = 0;
        update();
    };
    landOnBoss();
    EXPECT_EQ(table().bossHealth, 2);
    EXPECT_EQ(table().bossHurt, 149);
    EXPECT_EQ(gs->jumpTick, 16);
    EXPECT_EQ(gs->speed, -30);
    EXPECT_EQ(gs->speedStep, -4);
    EXPECT_EQ(gs->score, 0) << "no points for a hit";
    landOnBoss();
    // A landing inside the boss's hurt window gives only the jumpTick bounce, without the speed
    // push of a hit.
    EXPECT_EQ(table().bossHealth, 2) << "within 150 frames only a bounce";
    EXPECT_EQ(gs->jumpTick, 16);
    EXPECT_EQ(gs->speed, 0);

    // From the side the boss hurts and is not hurt.
    gs->scrollX = table().x[0] - 152 + 20;
    gs->heroY = 130;
    update();
    EXPECT_EQ(gs->armour[1], 1) << "the boss is at his left";
    EXPECT_EQ(table().bossHealth, 2);
    gs->hurtTimer = 0;
    // hurtTimer and heroY are cleared so the 150 updates run bossHurt out with no further contact.
    gs->heroY = 0;
    for (int f = 0; f < 150; f++) update();
    ASSERT_EQ(table().bossHurt, 0);
    landOnBoss();
    EXPECT_EQ(table().bossHealth, 1);
    for (int f = 0; f < 150; f++) update();
    // The column is read before the last landing, which removes the boss; the exit cells appear
    // within one column of it.
    int column = table().x[0] / 16;  // under the hero's centre as he lands
    landOnBoss();
    EXPECT_EQ(soundPlays(SOUND_BOSS_DEFEATED), 1);
    EXPECT_EQ(table().active[0], 0) << "sunk below the world and freed";
    EXPECT_EQ(table().bossHealth, 3);
    // Worked numbers of the defeat: 4000 points to score and extraLifePoints, health back at 3,
    // scrollX set to 6001, and three exit cells of code 9 on row 12.
    EXPECT_EQ(gs->scrollX, 6001);
    EXPECT_EQ(gs->score, 4000);
    EXPECT_EQ(gs->extraLifePoints, 4000);
    EXPECT_EQ(gs->playing, 1) << "below level 20 play goes on";
    int exits = 0;
    for (int c = 0; c < 400; c++) {
        if (mapCell(1, 12, c) != 9) continue;
        exits++;
        EXPECT_LE(abs(c - column), 1) << "column " << c;
    }
    EXPECT_EQ(exits, 3);
}

// Spawning any enemy, here a type 150, resets the boss's health to 3 and zeroes its hurt and pace
// timers.
TEST_F(Enemies, AnySpawnHealsTheBoss)
{
    spawnEnemy(table(), 20, 10, 165);
    table().bossHealth = 1;
    table().bossHurt = 80;
    spawnEnemy(table(), 30, 10, 150);
    EXPECT_EQ(table().bossHealth, 3);
    EXPECT_EQ(table().bossHurt, 0);
    EXPECT_EQ(table().bossTimer, 0);
}

TEST_F(Enemies, LeftMoreThan500PixelsBehindAWalkerIsForgottenTheHeavyOneNever)
{
    standAt(1000, 11);  // the hero's x is 1000
    // Walkers are dropped once more than 500 pixels behind: 500 is kept and 499 dropped. A 158
    // ahead at 1400 stays, and a 162 stays even 980 behind.
    struct Case {
        int type, xAfterStep;
        bool kept;
    };
    // clang-format off
    const Case cases[] = {
        {150, 500, true}, {150, 499, false}, {156, 499, false}, {158, 1400, true},
        {162, 499, true}, {162, 20, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SetUp();
        standAt(1000, 11);
        spawnEnemy(table(), 0, 10, c.type);
        // x starts one step right of xAfterStep (2 for type 162, 1 for the rest), so the single
        // update ends exactly there.
        int speed = c.type == 162 ? 2 : 1;
        table().x[0] = c.xAfterStep + speed;  // walking left
        update();
        ASSERT_EQ(table().x[0], c.xAfterStep) << c.type;
        EXPECT_EQ(table().active[0], c.kept ? 1 : 0) << c.type << " at " << 1000 - c.xAfterStep << " behind";
    }
}

TEST_F(Enemies, TheHeavyOneIsForgottenOnlyBelowTheScreen)
{
    standAt(3000, 11);
    // Rows 10 to 12 of columns 0 to 10 are emptied so the heavy walker, spawned at column 5,
    // falls; it is removed only once its y passes 191.
    fill(10, 0, 12, 10, 0);  // a pit far behind the hero
    spawnEnemy(table(), 5, 10, 162);
    int frames = 0;
    while (table().active[0] && frames < 100) {
        update();
        frames++;
    }
    EXPECT_EQ(table().active[0], 0);
    EXPECT_EQ(table().y[0], 192) << "removed in the frame its y passes 191";
}

TEST_F(Enemies, TheHeavyOneWalksTwoPixelsAFrameTheOthersOne)
{
    for (int type : {150, 152, 154, 156, 158, 160, 162}) {
        SetUp();
        spawnEnemy(table(), 30, 10, type);  // x 480, walking left
        for (int f = 0; f < 10; f++) update();
        // Ten frames left and then ten right bring each walker back to 480: 20 pixels each way for
        // 162, 10 for the others.
        EXPECT_EQ(table().x[0], type == 162 ? 460 : 470) << type;
        table().direction[0] = 2;
        for (int f = 0; f < 10; f++) update();
        EXPECT_EQ(table().x[0], 480) << type;
    }
}

TEST_F(Enemies, TheHeavyOneCrumblesTheBlocksItWalksOverOthersDoNot)
{
    put(11, 30, 5);
    put(11, 31, 5);
    spawnEnemy(table(), 31, 10, 150);  // x 496: its middle over column 31
    spawnEnemy(table(), 32, 10, 156);
    update();
    EXPECT_EQ(world->blocks.count, 0) << "a light enemy leaves the blocks alone";

    SetUp();
    put(11, 30, 5);
    put(11, 31, 5);
    spawnEnemy(table(), 32, 10, 162);  // x 512, walking left at 2 a frame
    // Worked numbers: the middle is x + 8, so from 512 four steps reach 504, middle 512, still
    // column 32; the fifth reaches 502, middle 510, column 31.
    for (int f = 0; f < 4; f++) update();
    EXPECT_EQ(world->blocks.count, 0) << "x 504: its middle is still over column 32";
    update();
    ASSERT_EQ(world->blocks.count, 1) << "x 502: its middle over column 31";
    EXPECT_EQ(world->blocks.row[0], 11);
    EXPECT_EQ(world->blocks.column[0], 31);
    EXPECT_EQ(world->blocks.timer[0], 30);
    // Eight more steps reach 486, middle 494, over column 30, which cracks the second block.
    for (int f = 0; f < 8; f++) update();
    ASSERT_EQ(world->blocks.count, 2);
    EXPECT_EQ(world->blocks.column[1], 30);
    // Cracked like a block the hero stands on: gone 30 frames later.
    for (int f = 0; f < 30; f++) updateFallingBlocks(world->blocks, 1, gs->scrollX);
    EXPECT_EQ(mapCell(1, 11, 31), 0);
}

TEST_F(Enemies, ACannonLeftExactlyTwentyColumnsBehindIsForgotten)
{
    standAt(1000, 11);  // heroCol (856 + 143) / 16 = 62
    // Worked numbers at heroCol 62: facing right (lastDir 2), only column 42, exactly 20 behind,
    // is dropped while 41 and 43 stay; facing left, only 82 is dropped.
    struct Case {
        int lastDir, column;
        bool kept;
    };
    // clang-format off
    const Case cases[] = {
        {2, 42, false}, {2, 43, true}, {2, 41, true}, {2, 82, true},
        {1, 82, false}, {1, 81, true}, {1, 42, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SetUp();
        standAt(1000, 11);
        gs->lastDir = c.lastDir;
        put(5, c.column, 40);
        // registerCannon arms the cannon directly, so scanAhead alone decides whether it stays.
        registerCannon(world->cannons, *gs, c.column, 5);
        ASSERT_EQ(world->cannons.active[0], 1);
        scanAhead(world->cannons, *gs, world->enemies);
        EXPECT_EQ(world->cannons.active[0], c.kept ? 1 : 0) << "lastDir " << c.lastDir << " column " << c.column;
    }
}

TEST_F(Enemies, AProjectileVanishesMoreThan479PixelsBeyondTheHero)
{
    ProjectileTable& shots = world->projectiles;  // the hero's x is 200
    struct Case {
        int direction, x, y;
    };
    // clang-format off
    const Case lastKept[] = {
        {2, 200 + 479, 0}, {1, 200 - 479, 0}, {3, 100, -19}, {4, 100, 219},
    };
    // clang-format on
    for (const Case& c : lastKept) {
        SetUp();
        shots.active[0] = 1;
        shots.direction[0] = c.direction;
        // Each shot starts one 2-pixel step short of its last kept place, so the first update
        // lands on it and the second carries it past and removes it.
        shots.x[0] = c.x - (c.direction == 2 ? 2 : c.direction == 1 ? -2 : 0);
        shots.y[0] = c.y - (c.direction == 4 ? 2 : c.direction == 3 ? -2 : 0);
        updateProjectiles(world->cannons, *gs, shots);
        ASSERT_EQ(shots.x[0], c.x);
        ASSERT_EQ(shots.y[0], c.y);
        EXPECT_EQ(shots.active[0], 1) << "direction " << c.direction;
        updateProjectiles(world->cannons, *gs, shots);
        EXPECT_EQ(shots.active[0], 0) << "direction " << c.direction;
    }
}

// A shot flying after the hero is only dropped once it is far ahead of him,
// so a ground cannon he has passed hits him wherever he stands still later
// on its row; levels put a deflector right behind such a cannon, which turns
// those shots down into the ground.
TEST_F(Enemies, ShotsFiredAfterTheHeroFollowHimUnlessADeflectorBehindTheCannonTurnsThemDown)
{
    for (bool deflector : {false, true}) {
        SetUp();
        put(10, 10, 40);  // a steady ground cannon at x 160
        if (deflector) put(10, 11, 36);
        standAt(16 * 30, 11);  // twenty columns on, standing still
        gs->lastDir = 2;
        registerCannon(world->cannons, *gs, 10, 10);
        frames(300);  // three shots, the first one 320 pixels and 160 frames away
        EXPECT_EQ(world->cannons.active[0], 1) << "still armed: it never dropped behind";
        // Lives stay at 5 in both runs; only the left armour slot tells the two apart.
        EXPECT_EQ(gs->lives, 5);
        if (deflector)
            EXPECT_EQ(gs->armour[1], 2) << "no shot reached him";
        else
            EXPECT_EQ(gs->armour[1], 1) << "the first shot fired after him reached his left side";
    }
}

TEST_F(Enemies, ARandomCannonWaitsTenTo300FramesASteadyOne100)
{
    struct Case {
        int code, shortest, longest;
    };
    const Case cases[] = {{33, 10, 300}, {34, 10, 300}, {40, 100, 100}, {41, 100, 100}};
    for (const Case& c : cases) {
        SetUp();
        put(5, 30, c.code);
        registerCannon(world->cannons, *gs, 30, 5);
        int shortest = 1000, longest = 0;
        for (int shot = 0; shot < 20000; shot++) {
            // Projectiles are cleared before each shot so repeated shots don't fill the table;
            // only the timer that fireCannon sets is sampled.
            clearProjectiles(world->projectiles);
            fireCannon(world->cannons, world->projectiles, 0, 12, 9);
            shortest = std::min(shortest, world->cannons.timer[0]);
            longest = std::max(longest, world->cannons.timer[0]);
        }
        // Random codes 33 and 34 gave waits from 10 to 300 inclusive, and steady codes 40 and 41
        // exactly 100.
        EXPECT_EQ(shortest, c.shortest) << c.code;
        EXPECT_EQ(longest, c.longest) << c.code;
    }
}

TEST_F(Enemies, TheBossPacesForty200FramesOneWay)
{
    spawnEnemy(table(), 100, 10, 165);  // far from the hero, on the floor
    int shortest = 1000, longest = 0;
    bool left = false, right = false;
    for (int pace = 0; pace < 20000; pace++) {
        // Clearing bossTimer makes every bossStep start a new pace of random length and direction;
        // resetting x to 1600 shows which way its first step went.
        table().bossTimer = 0;
        table().x[0] = 1600;
        bossStep(*world, 0);
        // The pace counts its first frame at once.
        shortest = std::min(shortest, table().bossTimer + 1);
        longest = std::max(longest, table().bossTimer + 1);
        left = left || table().x[0] == 1599;
        right = right || table().x[0] == 1601;
    }
    EXPECT_EQ(shortest, 40);
    EXPECT_EQ(longest, 200);
    EXPECT_TRUE(left && right);
}

TEST_F(Enemies, TheBossTouchesTheHeroWithin39PixelsOfHisMiddle)
{
    // The hero's middle is at 56 + 152 = 208.
    struct Case {
        int xAfterStep;
        bool touches;
    };
    // Worked numbers: 247 and 169 are 39 from the middle at 208 and touch; 248 and 168 are 40 away
    // and don't.
    const Case cases[] = {{247, true}, {248, false}, {169, true}, {168, false}, {208, true}};
    for (const Case& c : cases) {
        SetUp();
        spawnEnemy(table(), 0, 10, 165);
        // One pixel right and walking left, so the step lands exactly on xAfterStep.
        table().x[0] = c.xAfterStep + 1;
        table().direction[0] = 1;
        table().bossTimer = 100;  // no new pace this frame
        bossStep(*world, 0);
        ASSERT_EQ(table().x[0], c.xAfterStep);
        EXPECT_EQ(gs->hurtTimer, c.touches ? 150 : 0) << "boss at " << c.xAfterStep;
    }
}

}  // namespace
