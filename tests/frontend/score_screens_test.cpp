/*
 * Drives the level-finished and game-over screens through the fake front end and checks what they
 * drew, played and saved. Each test queues its button presses first and then calls the screen,
 * which runs until it reads the button that ends it. The fake's call log is then read back: flips
 * split it into frames, text calls give the shown strings, sprite blits give the panel's positions
 * and chunk calls give the sounds. SLIDE_IN and SLIDE_OUT locate the loop frames between the two
 * panel slides.
 */
#include "frontend/front_fixture.h"
#include "frontend/frontend.h"
#include "sound/sound.h"

using ScoreScreens = FrontFixture;

// Sprite numbers of the two panels and the number of frames each slide takes; loop frame k is
// frame SLIDE_IN + k of the log.
enum { GAME_OVER_PANEL = 177, LEVEL_PANEL = 178, SLIDE_IN = 46, SLIDE_OUT = 47 };

// The exact stdout of the screens when the high-score file can't be opened; nothing else is
// printed around it.
static const char MESSAGE[] = "ACHTUNG: Datei konnte nicht geoeffnet werden";

// The flip count at the moment each effect of one kind was played.
static std::vector<int> flipsAtSound(int slot)
{
    std::vector<int> out;
    int flipsSoFar = 0;
    for (const FakeCall& c : fake().log) {
        if (c.kind == CALL_FLIP) flipsSoFar++;
        if (c.kind == CALL_CHUNK && c.value == slot) out.push_back(flipsSoFar);
    }
    return out;
}

// With idleFrames Up presses before the button, the screen's loop runs idleFrames + 1 frames, and
// the last of them reads the button.
static void pressAfterFrames(int idleFrames, int button)
{
    // Up does nothing on these screens but takes one frame to read.
    for (int i = 0; i < idleFrames; i++) fakePush(EVENT_BUTTON_DOWN, BUTTON_UP);
    fakePush(EVENT_BUTTON_DOWN, button);
}

TEST_F(ScoreScreens, LevelFinishedCountsTenPointsEveryFifthFrameWithABoing)
{
    enterTempDir("count");
    writeFile("scr", "1200\n");
    gs->score = 500;
    gs->extraLifePoints = 100;
    // Worked numbers: the 1000 bonus is paid at once, then one time unit of 10 points every fifth
    // loop frame. timeLeft 3 is used up on frame 15, so frames 16 to 20 pay nothing and Start on
    // frame 21 ends the screen: 500 + 1000 + 30 = 1530.
    gs->timeLeft = 3;
    pressAfterFrames(20, BUTTON_START);
    showLevelFinished(*gs);
    EXPECT_FALSE(starved);
    EXPECT_EQ(gs->score, 500 + 1000 + 30);
    EXPECT_EQ(gs->extraLifePoints, 100 + 1000 + 30);
    EXPECT_STREQ(gs->scoreText, "1530");
    // Loop frames 5, 10 and 15 pay; the flips before them are the slide's.
    EXPECT_EQ(flipsAtSound(SOUND_COUNT_BONUS), (std::vector<int>{SLIDE_IN + 4, SLIDE_IN + 9, SLIDE_IN + 14}));
    EXPECT_EQ(fake().soundCounts["boing.wav"], 3);

    auto frames = framesOfLog();
    // 21 loop frames: one for each of the 20 Up presses and one for the Start.
    ASSERT_EQ((int)frames.size(), SLIDE_IN + 21 + SLIDE_OUT);
    auto first = textsOf(frames[SLIDE_IN]);
    // Three labels come first, then the high score, the score and the time left, in that order.
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first[0].text, "highscore: ");
    EXPECT_EQ(first[1].text, "your score: ");
    EXPECT_EQ(first[2].text, "time left: ");
    EXPECT_EQ(first[3].text, "1200");
    EXPECT_EQ(first[4].text, "1500");
    EXPECT_EQ(first[5].text, "3");
    // Frame 5 still shows the old numbers; frame 6 the new ones.
    EXPECT_EQ(textsOf(frames[SLIDE_IN + 4])[4].text, "1500");
    EXPECT_EQ(textsOf(frames[SLIDE_IN + 5])[4].text, "1510");
    EXPECT_EQ(textsOf(frames[SLIDE_IN + 5])[5].text, "2");
    EXPECT_EQ(textsOf(frames[SLIDE_IN + 20])[5].text, "0");
}

TEST_F(ScoreScreens, APressPaysTheRestAtOnceWithoutSound)
{
    gs->timeLeft = 200;
    // Eight loop frames: frame 5 pays one unit with its boing, and L on frame 8 pays the other 199
    // units at once and silently, 1990 points, so 1000 + 10 + 1990 = 3000.
    pressAfterFrames(7, BUTTON_L);
    testing::internal::CaptureStdout();
    showLevelFinished(*gs);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(gs->score, 1000 + 2000);
    EXPECT_EQ(gs->extraLifePoints, 3000);
    EXPECT_STREQ(gs->scoreText, "3000");
    EXPECT_EQ(fake().soundCounts["boing.wav"], 1);
}

TEST_F(ScoreScreens, LevelFinishedWithNoTimeLeftPaysTheBonusOnly)
{
    // With nothing to count there is no boing, and the time-left text stays at 0.
    gs->timeLeft = 0;
    presses({BUTTON_START});
    testing::internal::CaptureStdout();
    showLevelFinished(*gs);
    // No high-score file: the message, and 0 shown.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), MESSAGE);
    EXPECT_EQ(gs->score, 1000);
    EXPECT_EQ(fake().soundCounts["boing.wav"], 0);
    auto texts = textsOf(framesOfLog()[SLIDE_IN]);
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[3].text, "0");
    EXPECT_EQ(texts[5].text, "0");
    EXPECT_EQ(texts[5].x, 130);
    EXPECT_EQ(texts[5].y, 120);
}

TEST_F(ScoreScreens, PanelsSlideIn46FramesToY60AndOut47FramesToMinus128)
{
    struct PanelCase {
        const char* name;
        void (*show)(GameState&);
        int panel;
    };
    const PanelCase cases[] = {
        {"level finished", showLevelFinished, LEVEL_PANEL},
        {"game over", showGameOver, GAME_OVER_PANEL},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        fakeReset();
        enterTempDir("panel");
        // 999999 stays above any score reached here, and timeLeft 0 gives the level screen nothing
        // to count, so both screens take their plainest path.
        writeFile("scr", "999999\n");
        gs->timeLeft = 0;
        pressAfterFrames(1, BUTTON_START);
        c.show(*gs);
        auto blits = spriteBlits(c.panel);
        ASSERT_EQ((int)blits.size(), SLIDE_IN + 2 + SLIDE_OUT);
        // Worked numbers: the slide in moves 4 pixels a frame, so −120 + 4 × 45 = 60 on its last
        // frame; the slide out starts at 56 and ends at 60 − 4 × 47 = −128.
        EXPECT_EQ(blits[0], std::make_pair(60, -120));
        EXPECT_EQ(blits[SLIDE_IN - 1], std::make_pair(60, 60));
        EXPECT_EQ(blits[SLIDE_IN], std::make_pair(60, 60));
        EXPECT_EQ(blits[SLIDE_IN + 2], std::make_pair(60, 56));
        EXPECT_EQ(blits.back(), std::make_pair(60, -128));
        EXPECT_EQ(flips(), SLIDE_IN + 2 + SLIDE_OUT);
    }
}

// One game-over case: what "scr" holds before, the score, the high score the screen should draw,
// whether the score beats it, and what the file holds afterwards, with "<missing>" where no file
// is left.
struct GameOverCase {
    const char* name;
    const char* file;  // nullptr: no "scr"
    int score;
    const char* shown;  // the high score on the screen
    bool beaten;
    const char* after;  // "scr" afterwards
};

TEST_F(ScoreScreens, GameOverComparesWithTheStoredWordAndKeepsOnlyABeatenScore)
{
    // The stored high score is the file's first whitespace-separated word cut to 9 characters. It
    // is drawn as it stands and compared as a number, a word that is no number counting as 0. Only
    // a strictly greater score is written back, as digits and a newline.
    const GameOverCase cases[] = {
        {"beaten", "1200\n", 1500, "1200", true, "1500\n"},
        {"equal", "1200\n", 1200, "1200", false, "1200\n"},
        {"lower", "1200\n", 50, "1200", false, "1200\n"},
        {"word that is no number counts 0", "abc\n", 5, "abc", true, "5\n"},
        {"no number, score 0", "abc\n", 0, "abc", false, "abc\n"},
        {"overlong word: its first 9", "12345678901\n", 123456789, "123456789", false, "12345678901\n"},
        {"overlong word beaten", "12345678901\n", 123456790, "123456789", true, "123456790\n"},
        {"leading spaces and sign", "  -40 7\n", 0, "-40", true, "0\n"},
        {"empty file shows 0", "", 0, "0", false, ""},
        {"missing file shows 0", nullptr, 0, "0", false, "<missing>"},
        {"missing file beaten", nullptr, 10, "0", true, "10\n"},
    };
    for (const GameOverCase& c : cases) {
        SCOPED_TRACE(c.name);
        fakeReset();
        enterTempDir("gameover");
        if (c.file) writeFile("scr", c.file);
        gs->score = c.score;
        // scoreText is filled from score here because the screen draws it as the fourth text.
        formatScore(*gs);
        pressAfterFrames(2, BUTTON_START);
        testing::internal::CaptureStdout();
        showGameOver(*gs);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.file ? "" : MESSAGE);
        EXPECT_EQ(readFile("scr"), c.after);
        EXPECT_EQ(strayFiles(), "");
        auto frames = framesOfLog();
        auto texts = textsOf(frames[SLIDE_IN]);
        ASSERT_EQ(texts.size(), 4u);
        EXPECT_EQ(texts[2].text, c.shown);
        EXPECT_EQ(texts[3].text, gs->scoreText);
        // The old high score stays on the screen to the end.
        EXPECT_EQ(textsOf(frames[SLIDE_IN + 2])[2].text, c.shown);
        // When beaten, the fanfare is logged after the two loop frames and one further flip.
        // Otherwise the plain game-over sound is logged as the loop starts, before its first flip.
        if (c.beaten) {
            // Silent while the screen is up, the fanfare on leaving.
            EXPECT_TRUE(flipsAtSound(SOUND_GAME_OVER).empty());
            EXPECT_EQ(flipsAtSound(SOUND_HIGH_SCORE), std::vector<int>{SLIDE_IN + 3});
        } else {
            EXPECT_EQ(flipsAtSound(SOUND_GAME_OVER), std::vector<int>{SLIDE_IN});
            EXPECT_TRUE(flipsAtSound(SOUND_HIGH_SCORE).empty());
        }
    }
}

TEST_F(ScoreScreens, ClosingTheWindowStillSavesANewHighScore)
{
    enterTempDir("quit");
    writeFile("scr", "100\n");
    gs->score = 700;
    formatScore(*gs);
    // The quit event ends the screen at once, yet the new high score is still written and its
    // fanfare played.
    fakePush(EVENT_QUIT);
    showGameOver(*gs);
    EXPECT_TRUE(quitRequested);
    EXPECT_EQ(readFile("scr"), "700\n");
    EXPECT_EQ(fake().soundCounts["highscore.wav"], 1);
}
