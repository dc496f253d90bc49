#include "frontend/front_fixture.h"
#include <algorithm>
#include "frontend/frontend.h"

using Menu = FrontFixture;

enum { MAKER_LOGO = 99, PANEL_START = 170, PANEL_QUIT = 173, INSTRUCTIONS_FRAME = 175, LOGO = 179 };

TEST_F(Menu, WorkedExampleScoresSixTowardTheFirstExtraLife)
{
    // next, select instructions, leave the page, previous, select start
    presses({BUTTON_DOWN, BUTTON_START, BUTTON_L, BUTTON_UP, BUTTON_START});
    testing::internal::CaptureStdout();
    int choice = runMenu(*gs);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(choice, MENU_CHOICE_START);
    EXPECT_EQ(gs->score, 6);
    EXPECT_EQ(gs->extraLifePoints, 6);
    EXPECT_STREQ(gs->scoreText, "6");
    EXPECT_FALSE(starved);
    EXPECT_FALSE(spriteBlits(INSTRUCTIONS_FRAME).empty());
    EXPECT_EQ(fake().musicCounts["musik1.mid"], 1);
    // The last menu frame showed the score before the final select.
    std::string lastScore;
    for (const FakeCall& c : calls(CALL_TEXT))
        if (c.x == 175 && c.y == 165) lastScore = c.text;
    EXPECT_EQ(lastScore, "4");
}

struct MenuCase {
    const char* name;
    std::vector<int> buttons;
    int choice;
    int score;
};

TEST_F(Menu, EntriesWrapBothWaysAndEveryPressPays)
{
    // clang-format off
    const MenuCase cases[] = {
        {"start at once", {BUTTON_START}, MENU_CHOICE_START, 2},
        {"previous from start is quit", {BUTTON_UP, BUTTON_START}, MENU_CHOICE_QUIT, 3},
        {"next from quit is start", {BUTTON_UP, BUTTON_DOWN, BUTTON_START}, MENU_CHOICE_START, 4},
        {"four times next is start", {BUTTON_DOWN, BUTTON_DOWN, BUTTON_DOWN, BUTTON_DOWN, BUTTON_START}, MENU_CHOICE_START, 6},
        {"quit adds 2", {BUTTON_DOWN, BUTTON_DOWN, BUTTON_DOWN, BUTTON_START}, MENU_CHOICE_QUIT, 5},
        {"leave and other buttons do nothing", {BUTTON_L, BUTTON_R, BUTTON_LEFT, BUTTON_START}, MENU_CHOICE_START, 2},
    };
    // clang-format on
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        fakeReset();
        gs->score = gs->extraLifePoints = 0;
        for (int b : c.buttons) press(b);
        EXPECT_EQ(runMenu(*gs), c.choice);
        EXPECT_EQ(gs->score, c.score);
        EXPECT_EQ(gs->extraLifePoints, c.score);
        EXPECT_FALSE(starved);
    }
}

TEST_F(Menu, ChosenEntrysPanelIsDrawnAtRestAndSlidesOut)
{
    presses({BUTTON_UP, BUTTON_START});
    ASSERT_EQ(runMenu(*gs), MENU_CHOICE_QUIT);
    auto quitPanel = spriteBlits(PANEL_QUIT);
    // One menu frame at rest (the select frame draws nothing), then the 41
    // frames of the slide out.
    ASSERT_EQ(quitPanel.size(), 1u + 41u);
    EXPECT_EQ(quitPanel[0], std::make_pair(100, 40));
    EXPECT_EQ(quitPanel.back(), std::make_pair(100, -124));
    // Panel 0 slid in first: 41 frames, no title.
    EXPECT_EQ(spriteBlits(PANEL_START).size(), 41u);
    EXPECT_TRUE(spriteBlits(MAKER_LOGO).empty());
}

TEST_F(Menu, TitleIsShownOnceAndOnlySelectOrLeaveSkipIt)
{
    struct TitleCase {
        const char* name;
        std::vector<int> buttons;
        size_t frames;
    };
    const TitleCase cases[] = {
        {"select", {BUTTON_START}, 1},
        {"leave", {BUTTON_L}, 1},
        {"up and down go on", {BUTTON_UP, BUTTON_DOWN, BUTTON_START}, 3},
        {"down then leave", {BUTTON_DOWN, BUTTON_L}, 2},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.name);
        fakeReset();
        titleShown = false;
        gs->score = gs->extraLifePoints = 0;
        for (int b : c.buttons) press(b);
        presses({BUTTON_UP, BUTTON_START});  // the menu: quit
        EXPECT_EQ(runMenu(*gs), MENU_CHOICE_QUIT);
        EXPECT_TRUE(titleShown);
        EXPECT_EQ(spriteBlits(MAKER_LOGO).size(), c.frames);
        // The presses that the title took pay nothing and select nothing.
        EXPECT_EQ(gs->score, 3);
    }
    // A later visit goes straight to the panel.
    fakeReset();
    presses({BUTTON_START});
    EXPECT_EQ(runMenu(*gs), MENU_CHOICE_START);
    EXPECT_TRUE(spriteBlits(MAKER_LOGO).empty());
}

TEST_F(Menu, TitleLeftAloneRisesToTheMenusLogoAndLinesStopAtTheTop)
{
    titleShown = false;
    bool menuPressed = false;
    onIdle = [&] {
        if (titleShown && !menuPressed) {
            menuPressed = true;
            presses({BUTTON_UP, BUTTON_START});
        }
    };
    ASSERT_EQ(runMenu(*gs), MENU_CHOICE_QUIT);
    EXPECT_FALSE(starved);

    // The title's frames are those before the first panel is drawn.
    std::vector<FakeCall> title;
    for (const FakeCall& c : fake().log) {
        if (c.kind == CALL_BLIT && c.image == SpriteImages[PANEL_START]) break;
        title.push_back(c);
    }
    int frames = 0, lastMakerY = 999, lastLogoY = 999, lastPresentsY = 999, minTextY = 999;
    std::vector<std::string> story;
    for (const FakeCall& c : title) {
        if (c.kind == CALL_FLIP) frames++;
        if (c.kind == CALL_BLIT && c.image == SpriteImages[MAKER_LOGO]) lastMakerY = c.y;
        if (c.kind == CALL_BLIT && c.image == SpriteImages[LOGO]) lastLogoY = c.y;
        if (c.kind != CALL_TEXT) continue;
        minTextY = std::min(minTextY, c.y);
        if (c.text == "presents") lastPresentsY = c.y;
        if (c.x == 10 && (story.empty() || story.back() != c.text) &&
            std::find(story.begin(), story.end(), c.text) == story.end())
            story.push_back(c.text);
    }
    EXPECT_EQ(frames, (260 + 1036) * 2);
    EXPECT_EQ(lastMakerY, -1036);
    EXPECT_EQ(lastLogoY, 4);
    EXPECT_EQ(lastPresentsY, 1);
    EXPECT_EQ(minTextY, 1);
    const std::vector<std::string> expected = {
        "A big machine has taken control of Kavrin's world.",
        "All his friends have been caught in metal cages",
        "and the only possibility to free them again  ",
        "is to find the button that turns it off... ",
    };
    EXPECT_EQ(story, expected);
    // The first frame: the scroll position has not moved yet.
    auto makers = spriteBlits(MAKER_LOGO);
    EXPECT_EQ(makers[0], std::make_pair(138, 260));
    EXPECT_EQ(makers[1], std::make_pair(138, 259));
}

TEST_F(Menu, ClosingTheWindowQuitsAtOnceFromEveryPlace)
{
    struct QuitCase {
        const char* name;
        bool title;
        std::vector<int> buttons;
    };
    const QuitCase cases[] = {
        {"in the menu", false, {}},
        {"after moving", false, {BUTTON_DOWN}},
        {"during the title", true, {BUTTON_DOWN}},
        {"on the instructions page", false, {BUTTON_DOWN, BUTTON_START}},
        {"on the about page", false, {BUTTON_DOWN, BUTTON_DOWN, BUTTON_START}},
    };
    for (const QuitCase& c : cases) {
        SCOPED_TRACE(c.name);
        fakeReset();
        quitRequested = false;
        titleShown = !c.title;
        for (int b : c.buttons) press(b);
        fakePush(EVENT_QUIT);
        testing::internal::CaptureStdout();
        EXPECT_EQ(runMenu(*gs), MENU_CHOICE_QUIT);
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(quitRequested);
        EXPECT_FALSE(starved);
        // No panel slides out after the quit event.
        EXPECT_TRUE(spriteBlits(PANEL_QUIT).empty());
    }
    // Set before the menu starts: nothing is drawn at all.
    fakeReset();
    EXPECT_EQ(runMenu(*gs), MENU_CHOICE_QUIT);
    EXPECT_EQ(flips(), 0);
}

TEST_F(Menu, TextPageReturnsToTheSameEntry)
{
    // About, select closes it, select opens it again, leave closes it, then
    // back up to start.
    presses({BUTTON_DOWN, BUTTON_DOWN, BUTTON_START, BUTTON_START, BUTTON_START, BUTTON_L, BUTTON_UP, BUTTON_UP,
             BUTTON_START});
    testing::internal::CaptureStdout();
    EXPECT_EQ(runMenu(*gs), MENU_CHOICE_START);
    std::string out = testing::internal::GetCapturedStdout();
    // Each opening of the about page reports its missing file once.
    EXPECT_EQ(out,
              "ACHTUNG: Datei konnte nicht geoeffnet werden"
              "ACHTUNG: Datei konnte nicht geoeffnet werden");
    EXPECT_EQ(gs->score, 1 + 1 + 2 + 2 + 1 + 1 + 2);
    // Panel 2 slid out and in around each visit.
    int aboutPanelSlides = 0;
    for (const auto& b : spriteBlits(172))
        if (b.second == -124) aboutPanelSlides++;
    EXPECT_EQ(aboutPanelSlides, 2);
}
