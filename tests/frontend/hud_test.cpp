// The heads-up display as the hero's armour and coins change it: every image
// and text at its place, in drawing order, written out by hand.
#include <string>
#include "support/fixture.h"
#include "frontend/frontend.h"

namespace {

struct Hud : GameFixture {
    // The display's calls as "image@x,y" (the sprite slot) and "'text'@x,y",
    // separated by spaces.
    std::string drawn() const
    {
        std::string out;
        for (const FakeCall& c : fake().log) {
            std::string at = "@" + std::to_string(c.x) + "," + std::to_string(c.y);
            if (c.kind == CALL_TEXT) out += " '" + c.text + "'" + at;
            if (c.kind == CALL_BLIT) out += " " + c.text.substr(c.text.find_first_of("0123456789")) + at;
        }
        return out.empty() ? out : out.substr(1);
    }
    std::string hudOf(int left, int right, int top, int bottom, int coins)
    {
        gs->armour[SIDE_LEFT] = left;
        gs->armour[SIDE_RIGHT] = right;
        gs->armour[SIDE_TOP] = top;
        gs->armour[SIDE_BOTTOM] = bottom;
        gs->coins = coins;
        fake().log.clear();
        drawHud(*gs);
        return drawn();
    }
};

// A new game's texts: five lives, no score, level 1, and a time text that
// only the countdown writes.
const std::string NEW_GAME_TEXTS =
    " 'x'@34,19 '5'@41,19 'score:'@59,19 '0'@94,19 'time:'@164,19 ''@201,19 'level:'@234,19 '1'@276,19";

TEST_F(Hud, NoArmourAndNoCoinsLeaveTheIconAndTheEmptyBar)
{
    EXPECT_EQ(hudOf(0, 0, 0, 0, 0), "100@10,10 146@190,10" + NEW_GAME_TEXTS);
}

TEST_F(Hud, OnePieceSitsOffTheIconsEdgeASecondFourPixelsFurtherOut)
{
    EXPECT_EQ(hudOf(1, 1, 1, 1, 0), "100@10,10 143@10,1 142@10,30 141@1,10 140@19,10 146@190,10" + NEW_GAME_TEXTS);
    EXPECT_EQ(hudOf(2, 2, 2, 2, 0),
              "100@10,10 143@10,1 143@10,-3 142@10,30 142@10,34 141@1,10 141@-3,10 140@19,10 140@23,10 "
              "146@190,10" +
                  NEW_GAME_TEXTS);
    EXPECT_EQ(hudOf(2, 0, 0, 1, 0), "100@10,10 142@10,30 141@1,10 141@-3,10 146@190,10" + NEW_GAME_TEXTS);
    EXPECT_EQ(hudOf(0, 2, 1, 0, 0), "100@10,10 143@10,1 140@19,10 140@23,10 146@190,10" + NEW_GAME_TEXTS);
}

TEST_F(Hud, OneMarkPerCoinSixPixelsApartTheTwentiethAt305)
{
    EXPECT_EQ(hudOf(0, 0, 0, 0, 1), "100@10,10 146@190,10 145@191,11" + NEW_GAME_TEXTS);
    EXPECT_EQ(hudOf(0, 0, 0, 0, 3), "100@10,10 146@190,10 145@191,11 145@197,11 145@203,11" + NEW_GAME_TEXTS);
    EXPECT_EQ(hudOf(0, 0, 0, 0, 20),
              "100@10,10 146@190,10 145@191,11 145@197,11 145@203,11 145@209,11 145@215,11 145@221,11 "
              "145@227,11 145@233,11 145@239,11 145@245,11 145@251,11 145@257,11 145@263,11 145@269,11 "
              "145@275,11 145@281,11 145@287,11 145@293,11 145@299,11 145@305,11" +
                  NEW_GAME_TEXTS);
}

TEST_F(Hud, TextsAreTheGamesOwnNumbers)
{
    gs->score = -1234567;
    formatScore(*gs);
    gs->lives = 7;
    formatLives(*gs);
    gs->timeLeft = 37;
    formatTime(*gs);
    EXPECT_EQ(hudOf(1, 2, 0, 1, 2),
              "100@10,10 142@10,30 141@1,10 140@19,10 140@23,10 146@190,10 145@191,11 145@197,11 "
              "'x'@34,19 '7'@41,19 'score:'@59,19 '-1234567'@94,19 'time:'@164,19 '37'@201,19 "
              "'level:'@234,19 '1'@276,19");
}

}  // namespace
