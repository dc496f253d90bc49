// Coins and armour: which pixels take a coin, the twentieth coin buying a
// piece, the two-press exchange on the armour buttons and projectile hits.
#include <cstring>
#include "support/fixture.h"
#include "platform/platform.h"
#include "player/player.h"
#include "sound/sound.h"

namespace {

struct Coins : GameFixture {
    void SetUp() override
    {
        GameFixture::SetUp();
        floor();
        standAt(200, 11);  // scrollX 56, heroY 150
    }
    void setArmour(int left, int right, int top, int bottom)
    {
        gs->armour[1] = left;
        gs->armour[2] = right;
        gs->armour[3] = top;
        gs->armour[4] = bottom;
    }
    std::vector<int> armour() const { return {gs->armour[1], gs->armour[2], gs->armour[3], gs->armour[4]}; }
};

TEST_F(Coins, OnlyTheInnerSquareOfACoinTakesIt)
{
    // The right edge's top sample (x offset 15, y offset 0) against a coin
    // in column 14, row 9, at every x offset within the coin's cell that no
    // other sample reaches.
    for (int o = 0; o <= 9; o++) {
        SetUp();
        put(9, 14, 37);
        gs->scrollX = 224 + o - 15 - 144;
        collectCoins(*gs);
        EXPECT_EQ(gs->coins, o >= 3 ? 1 : 0) << "right edge at x offset " << o;
    }
    // The left edge's middle sample (x offset 0, y offset 15) against a coin
    // in column 12, row 10.
    for (int o = 8; o <= 15; o++) {
        SetUp();
        put(10, 12, 37);
        gs->scrollX = 192 + o - 144;
        collectCoins(*gs);
        EXPECT_EQ(gs->coins, o <= 13 ? 1 : 0) << "left edge at x offset " << o;
    }
    // The top samples against a coin in row 8, column 13, at each y offset.
    for (int o = 0; o <= 15; o++) {
        SetUp();
        put(8, 13, 37);
        gs->heroY = 128 + o;
        collectCoins(*gs);
        EXPECT_EQ(gs->coins, o >= 3 && o <= 13 ? 1 : 0) << "top at y offset " << o;
    }
}

TEST_F(Coins, TwoCoinsInOneFrame)
{
    put(9, 13, 37);   // under the right edge's top sample
    put(10, 12, 37);  // under the left edge's middle sample
    gs->extraLifePoints = 100;
    frames(1);
    EXPECT_EQ(gs->coins, 2);
    EXPECT_EQ(gs->score, 40);
    EXPECT_STREQ(gs->scoreText, "40");
    EXPECT_EQ(gs->extraLifePoints, 140);
    EXPECT_EQ(soundPlays(SOUND_COIN), 2);
    EXPECT_EQ(mapCell(1, 9, 13), 0);
    EXPECT_EQ(mapCell(1, 10, 12), 0);
    EXPECT_EQ(gs->takenCoins[9 * 400 + 13], 1);
    EXPECT_EQ(gs->takenCoins[10 * 400 + 12], 1);
}

TEST_F(Coins, TwentiethCoinBuysAPieceAndTheSecondCoinWaits)
{
    put(9, 13, 37);
    put(10, 12, 37);
    gs->coins = 19;
    frames(1);
    // The first coin in sample order is the twentieth; it buys a piece for
    // the top (the first side with one piece), and the other stays.
    EXPECT_EQ(armour(), (std::vector<int>{2, 2, 2, 1}));
    EXPECT_EQ(gs->coins, 0);
    EXPECT_EQ(mapCell(1, 9, 13), 0);
    EXPECT_EQ(mapCell(1, 10, 12), 37);
    EXPECT_EQ(gs->score, 20) << "the piece itself costs no points";
    EXPECT_EQ(soundPlays(SOUND_COIN), 1);
    frames(1);
    EXPECT_EQ(gs->coins, 1);
    EXPECT_EQ(mapCell(1, 10, 12), 0);
}

TEST_F(Coins, BuyArmourTakesTheFirstFreeSide)
{
    struct Case {
        int before[4];
        int after[4];
        int coinsAfter;
    };
    // clang-format off
    const Case cases[] = {
        {{2, 2, 1, 1}, {2, 2, 2, 1}, 0},
        {{0, 2, 1, 1}, {1, 2, 1, 1}, 0},
        {{2, 0, 0, 1}, {2, 1, 0, 1}, 0},
        {{1, 1, 1, 0}, {1, 1, 1, 1}, 0},
        {{2, 2, 2, 1}, {2, 2, 2, 2}, 0},
        {{1, 2, 2, 2}, {2, 2, 2, 2}, 0},
        {{2, 2, 2, 2}, {2, 2, 2, 2}, 20},
    };
    // clang-format on
    for (const Case& c : cases) {
        setArmour(c.before[0], c.before[1], c.before[2], c.before[3]);
        gs->coins = 20;
        buyArmour(*gs);
        EXPECT_EQ(armour(), std::vector<int>(c.after, c.after + 4))
            << "from " << c.before[0] << c.before[1] << c.before[2] << c.before[3];
        EXPECT_EQ(gs->coins, c.coinsAfter);
    }
}

TEST_F(Coins, FullArmourLeavesCoinsLying)
{
    setArmour(2, 2, 2, 2);
    gs->coins = 19;
    put(9, 13, 37);
    put(10, 12, 37);
    frames(1);
    EXPECT_EQ(gs->coins, 20);
    EXPECT_EQ(mapCell(1, 9, 13), 0);
    EXPECT_EQ(mapCell(1, 10, 12), 37);
    frames(5);
    EXPECT_EQ(gs->coins, 20);
    EXPECT_EQ(gs->score, 20);
    EXPECT_EQ(mapCell(1, 10, 12), 37);
    EXPECT_EQ(gs->takenCoins[10 * 400 + 12], 0);
    EXPECT_EQ(soundPlays(SOUND_COIN), 1);
}

TEST_F(Coins, ArmourExchangeOnTwoPresses)
{
    struct Case {
        const char* what;
        int before[4];
        int first, second;  // buttons, 0 for none
        int after[4];
        int score;
        int pending;
    };
    const Case cases[] = {
        {"left bare: the first press is ignored", {0, 1, 1, 1}, BUTTON_A, 0, {0, 1, 1, 1}, 0, 0},
        {"left to right", {2, 1, 1, 1}, BUTTON_A, BUTTON_B, {1, 2, 1, 1}, -10, 0},
        {"right already full", {2, 2, 1, 1}, BUTTON_A, BUTTON_B, {2, 2, 1, 1}, 0, 0},
        {"same side twice cancels", {2, 1, 1, 1}, BUTTON_A, BUTTON_A, {2, 1, 1, 1}, 0, 0},
        {"top to bottom", {2, 2, 1, 0}, BUTTON_X, BUTTON_Y, {2, 2, 0, 1}, -10, 0},
        {"bottom to left", {0, 2, 1, 1}, BUTTON_Y, BUTTON_A, {1, 2, 1, 0}, -10, 0},
        {"waiting for the second press", {2, 1, 1, 1}, BUTTON_B, 0, {2, 1, 1, 1}, 0, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        setArmour(c.before[0], c.before[1], c.before[2], c.before[3]);
        press(c.first);
        frames(3);
        if (c.second) {
            press(c.second);
            frames(1);
        }
        EXPECT_EQ(armour(), std::vector<int>(c.after, c.after + 4)) << c.what;
        EXPECT_EQ(gs->score, c.score) << c.what;
        EXPECT_EQ(std::string(gs->scoreText), std::to_string(c.score)) << c.what;
        EXPECT_EQ(gs->extraLifePoints, 0) << c.what;
        EXPECT_EQ(gs->armourPending, c.pending) << c.what;
        for (int s = 1; s <= SOUND_BOSS_DEFEATED; s++) EXPECT_EQ(soundPlays(s), 0) << c.what << " sound " << s;
    }
}

TEST_F(Coins, AHitBetweenTheTwoPressesCancelsTheExchange)
{
    // Left has one piece when the exchange starts; a shot from the left
    // takes it before the second press, so there is nothing left to move.
    setArmour(1, 2, 1, 1);
    press(BUTTON_A);
    frames(1);
    ASSERT_EQ(gs->armourPending, 1);
    ProjectileTable& shots = world->projectiles;
    shots.active[0] = 1;
    shots.x[0] = 180;  // flying right toward his left edge at x 200
    shots.y[0] = 155;
    shots.direction[0] = 2;
    frames(5);
    ASSERT_EQ(gs->armour[1], 0) << "the shot took the left piece";
    ASSERT_EQ(gs->score, -50);
    press(BUTTON_X);
    frames(1);
    EXPECT_EQ(armour(), (std::vector<int>{0, 2, 1, 1}));
    EXPECT_EQ(gs->score, -50) << "nothing moved, nothing paid";
    EXPECT_EQ(gs->armourPending, 0);

    // The bare left side still costs a life when struck.
    frames(gs->hurtTimer);
    shots.active[0] = 1;
    shots.x[0] = 180;
    shots.y[0] = gs->heroY + 5;
    shots.direction[0] = 2;
    testing::internal::CaptureStdout();  // the lost life reloads a missing level file
    for (int i = 0; i < 10 && gs->lives == 5; i++) frames(1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(gs->lives, 4);
}

struct HitCase {
    const char* what;
    int px, py;
    int side;  // 0: no hit
};

TEST_F(Coins, ProjectileHitStrikesTheSideItComesFrom)
{
    // The hero's left edge at x 200, top at y 150: his chest is y 155.
    const HitCase cases[] = {
        {"10 right of the left edge, level with the chest", 210, 155, 2},
        {"11 right: still a side hit", 211, 155, 2},
        {"12 right: a miss", 212, 155, 0},
        {"10 left", 190, 155, 1},
        {"12 left: a miss", 188, 155, 0},
        {"5 off and high: top", 205, 154, 3},
        {"5 off and low: bottom", 205, 155, 4},
        {"8 off: still top or bottom", 208, 140, 3},
        {"9 off: a side", 209, 140, 2},
        {"straight above, 18 up", 200, 137, 3},
        {"19 up: a miss", 200, 136, 0},
        {"18 down", 200, 173, 4},
        {"19 down: a miss", 200, 174, 0},
    };
    ProjectileTable& shots = world->projectiles;
    for (const HitCase& c : cases) {
        SetUp();
        gs->heroX = gs->scrollX + 144;
        shots.active[7] = 1;
        shots.x[7] = c.px;
        shots.y[7] = c.py;
        shots.direction[7] = 2;
        projectileHit(*gs, shots, 7);
        std::vector<int> expected{2, 2, 1, 1};
        if (c.side) expected[c.side - 1] -= 1;
        EXPECT_EQ(armour(), expected) << c.what;
        EXPECT_EQ(gs->hurtTimer, c.side ? 150 : 0) << c.what;
        EXPECT_EQ(gs->score, c.side ? -50 : 0) << c.what;
        EXPECT_EQ(soundPlays(SOUND_HURT), c.side ? 1 : 0) << c.what;
        EXPECT_EQ(gs->hit, 0) << c.what;
        EXPECT_EQ(shots.active[7], 1) << "the projectile flies on";
    }
}

TEST_F(Coins, ProjectileOnABareSideCostsALifeAndFiftyPoints)
{
    setArmour(2, 0, 1, 1);
    gs->score = 30;
    gs->extraLifePoints = 70;
    gs->heroX = 200;
    ProjectileTable& shots = world->projectiles;
    shots.active[0] = 1;
    shots.x[0] = 210;
    shots.y[0] = 155;
    projectileHit(*gs, shots, 0);
    EXPECT_EQ(gs->hit, 1);
    EXPECT_EQ(armour(), (std::vector<int>{2, 0, 1, 1}));
    EXPECT_EQ(gs->score, -20);
    EXPECT_STREQ(gs->scoreText, "-20");
    EXPECT_EQ(gs->extraLifePoints, 70) << "a price does not touch the extra-life count";
    EXPECT_EQ(gs->hurtTimer, 150);
    EXPECT_EQ(soundPlays(SOUND_HURT), 1);
}

}  // namespace
