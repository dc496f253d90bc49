// The heads-up display as the hero's armour and coins change it: every image
// and text at its place, in drawing order.
#include <algorithm>
#include <string>
#include <vector>
#include "support/fixture.h"
#include "core/resources.h"
#include "frontend/frontend.h"

namespace {

// drawn() keeps the log's order, so comparing it with an expected list checks drawing order as
// well as places; blits of any image outside sprite slots 98 and up are dropped, and a blit is
// named by every slot holding that image.
struct Hud : GameFixture {
    // The display's calls as "image@x,y" and "'text'@x,y".
    std::vector<std::string> drawn() const
    {
        std::vector<std::string> out;
        for (const FakeCall& c : fake().log) {
            std::string at = "@" + std::to_string(c.x) + "," + std::to_string(c.y);
            if (c.kind == CALL_TEXT) out.push_back("'" + c.text + "'" + at);
            if (c.kind != CALL_BLIT) continue;
            for (int n = 98; n < SPRITE_IMAGE_SLOTS; n++)
                if (SpriteImages[n] && c.image == SpriteImages[n]) out.push_back(std::to_string(n) + at);
        }
        return out;
    }
};

struct HudCase { int left, right, top, bottom, coins; };

// Builds the display in drawing order: image 100 at 10,10, then each armour side at level 1 and a
// second copy 4 pixels further out at level 2, image 146, one 145 mark per coin at x 185 + 6i
// (coin 1 at 191, coin 20 at 305), and the eight texts on y 19.
std::vector<std::string> expectedHud(const HudCase& c, const GameState& gs)
{
    std::vector<std::string> out{"100@10,10"};
    if (c.top > 0) out.push_back("143@10,1");
    if (c.top == 2) out.push_back("143@10,-3");
    if (c.bottom > 0) out.push_back("142@10,30");
    if (c.bottom == 2) out.push_back("142@10,34");
    if (c.left > 0) out.push_back("141@1,10");
    if (c.left == 2) out.push_back("141@-3,10");
    if (c.right > 0) out.push_back("140@19,10");
    if (c.right == 2) out.push_back("140@23,10");
    out.push_back("146@190,10");
    for (int i = 1; i <= c.coins; i++) out.push_back("145@" + std::to_string(185 + 6 * i) + ",11");
    auto text = [&](const std::string& t, int x) { out.push_back("'" + t + "'@" + std::to_string(x) + ",19"); };
    text("x", 34);
    text(gs.livesText, 41);
    text("score:", 59);
    text(gs.scoreText, 94);
    text("time:", 164);
    text(gs.timeText, 201);
    text("level:", 234);
    text(gs.levelText, 276);
    return out;
}

TEST_F(Hud, ArmourAndCoinsAtTheirPlaces)
{
    // Each side takes levels 0, 1 and 2 in some case, and the coin counts cover 0, 1, 19 and the
    // full 20.
    const HudCase cases[] = {
        {0, 0, 0, 0, 0}, {1, 1, 1, 1, 0}, {2, 2, 2, 2, 20},
        {2, 0, 1, 2, 1}, {0, 2, 2, 0, 19}, {1, 2, 0, 1, 20},
    };
    for (const HudCase& c : cases) {
        gs->armour[1] = c.left;
        gs->armour[2] = c.right;
        gs->armour[3] = c.top;
        gs->armour[4] = c.bottom;
        gs->coins = c.coins;
        // Cleared per case so the comparison sees only this drawHud call.
        fake().log.clear();
        drawHud(*gs);
        EXPECT_EQ(drawn(), expectedHud(c, *gs))
            << "armour " << c.left << c.right << c.top << c.bottom << " coins " << c.coins;
    }
}

TEST_F(Hud, TextsAreTheGamesOwnNumbers)
{
    // drawHud draws the stored texts, so each format call must run before it for the numbers to
    // show.
    gs->score = -1234567;
    formatScore(*gs);
    gs->lives = 7;
    formatLives(*gs);
    gs->timeLeft = 37;
    formatTime(*gs);   // only the countdown writes it; a new game leaves it empty
    gs->coins = 20;
    fake().log.clear();
    drawHud(*gs);
    std::vector<std::string> d = drawn();
    EXPECT_NE(std::find(d.begin(), d.end(), "'-1234567'@94,19"), d.end());
    EXPECT_NE(std::find(d.begin(), d.end(), "'7'@41,19"), d.end());
    EXPECT_NE(std::find(d.begin(), d.end(), "'37'@201,19"), d.end());
    EXPECT_NE(std::find(d.begin(), d.end(), "'1'@276,19"), d.end());
    // The eight texts come after the last image, so index size - 9 is the last blit; with 20 coins
    // that is the mark at 185 + 6 * 20 = 305.
    EXPECT_EQ(d[d.size() - 9], "145@305,11") << "the twentieth mark is the last image";
}

}  // namespace
