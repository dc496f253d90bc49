#include "support/fixture.h"
#include "shell/play_loop.h"

using Resets = GameFixture;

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
