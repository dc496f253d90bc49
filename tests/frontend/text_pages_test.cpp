/*
 * Runs the instructions and about pages against the fake front end. PAGES gives each page's file,
 * how many lines it reads, the size and place of its scrolling window, the frame image's positions
 * and the length of its slides. Each test writes or withholds the page's file in a temp dir,
 * queues buttons, runs the page and splits the fake's call log into frames to check which lines
 * each frame drew and where. The last test compares the shipped instructions with the checkpoint
 * prices the game charges.
 */
#include "frontend/front_fixture.h"
#include <sys/stat.h>
#include <algorithm>
#include <fstream>
#include <regex>
#include "frontend/frontend.h"
#include "player/player.h"
#include "world/level.h"

using TextPages = FrontFixture;

// image indexes SpriteImages. The frame image slides between startY and restY, 5 pixels a frame
// over slideFrames frames, and rests at (frameX, restY) while the window scrolls.
struct PageCase {
    const char* name;
    void (*show)(GameState&);
    const char* file;
    int lines;  // lines the page reads
    int visible;
    int textX, firstY;
    int image, frameX, restY, startY;
    int slideFrames;
    std::vector<std::string> longLine;  // how a 60-character line is cut
};

static const std::string SIXTY(60, 'w');

// Worked numbers: the instructions frame moves from −215 to 5, 220 pixels in 44 frames, and the
// about frame from −160 to 30, 190 pixels in 38. The windows show 17 of 34 lines and 12 of 23.
static const PageCase PAGES[] = {
    {"instructions",
     showInstructions,
     "instructions.txt",
     34,
     17,
     18,
     13,
     175,
     10,
     5,
     -215,
     44,
     {std::string(49, 'w'), std::string(11, 'w') + "\n"}},
    {"about",
     showAbout,
     "about.txt",
     23,
     12,
     68,
     38,
     176,
     60,
     30,
     -160,
     38,
     {std::string(30, 'w'), std::string(30, 'w'), "\n"}},
};

static std::string numberedLines(int count)
{
    // Numbered lines "line0\n", "line1\n", …, so each shown line tells which file line it is.
    std::string s;
    for (int i = 0; i < count; i++) s += "line" + std::to_string(i) + "\n";
    return s;
}

// The lines a frame shows, checking their places on the way.
static std::vector<std::string> shownLines(const std::vector<FakeCall>& texts, const PageCase& page)
{
    std::vector<std::string> out;
    for (size_t k = 0; k < texts.size(); k++) {
        EXPECT_EQ(texts[k].x, page.textX);
        EXPECT_EQ(texts[k].y, page.firstY + 10 * (int)k);
        out.push_back(texts[k].text);
    }
    return out;
}

static std::vector<std::string> expectedWindow(int first, int visible)
{
    std::vector<std::string> out;
    for (int j = first; j < first + visible; j++) out.push_back("line" + std::to_string(j) + "\n");
    return out;
}

TEST_F(TextPages, WindowScrollsOneLinePerPressBetweenTheFilesFirstAndLastLines)
{
    for (const PageCase& page : PAGES) {
        SCOPED_TRACE(page.name);
        fakeReset();
        enterTempDir(page.name);
        // Lines past the ones the page reads are ignored.
        writeFile(page.file, numberedLines(page.lines + 5));
        // The highest first line of the window: 34 − 17 = 17 for instructions, 23 − 12 = 11 for
        // about.
        int maxFirst = page.lines - page.visible;
        // Previous at the top does nothing; then next to the end and once more.
        press(BUTTON_UP);
        for (int i = 0; i <= maxFirst; i++) press(BUTTON_DOWN);
        press(BUTTON_L);
        page.show(*gs);
        EXPECT_FALSE(starved);

        auto frames = framesOfLog();
        // One frame each for Up, the maxFirst + 1 Down presses and L.
        int loopFrames = 1 + maxFirst + 1 + 1;
        ASSERT_EQ((int)frames.size(), page.slideFrames + loopFrames + page.slideFrames);
        for (int k = 0; k < loopFrames; k++) {
            const auto& frame = frames[page.slideFrames + k];
            // Each frame draws after reading its press: frame 0 reads Up and stays at 0, and frame
            // k reads the k-th Down. Once the window reaches maxFirst, the extra Down and the L
            // leave it there.
            int first = std::min(k, maxFirst);
            SCOPED_TRACE("frame " + std::to_string(k));
            EXPECT_EQ(shownLines(textsOf(frame), page), expectedWindow(first, page.visible));
            // The frame image goes over the lines, at its resting place.
            const FakeCall& top = frame[frame.size() - 2];
            EXPECT_EQ(top.image, SpriteImages[page.image]);
            EXPECT_EQ(top.x, page.frameX);
            EXPECT_EQ(top.y, page.restY);
        }
        // Slides: text-free, 5 pixels a frame, from and back to the start.
        auto frameBlits = spriteBlits(page.image);
        // The first slide blit is already 5 below startY, so the slide in ends at restY on its
        // last frame and the slide out ends back at startY.
        EXPECT_EQ(frameBlits.front(), std::make_pair(page.frameX, page.startY + 5));
        EXPECT_EQ(frameBlits[page.slideFrames - 1], std::make_pair(page.frameX, page.restY));
        EXPECT_EQ(frameBlits[page.slideFrames + loopFrames], std::make_pair(page.frameX, page.restY - 5));
        EXPECT_EQ(frameBlits.back(), std::make_pair(page.frameX, page.startY));
        for (int k = 0; k < page.slideFrames; k++) {
            EXPECT_TRUE(textsOf(frames[k]).empty());
            EXPECT_TRUE(textsOf(frames[frames.size() - 1 - k]).empty());
        }
    }
}

TEST_F(TextPages, LongLinesAreSplitAndMissingLinesAreEmpty)
{
    for (const PageCase& page : PAGES) {
        SCOPED_TRACE(page.name);
        fakeReset();
        enterTempDir(page.name);
        writeFile(page.file, SIXTY + "\nshort\n");
        presses({BUTTON_START});
        page.show(*gs);
        auto frames = framesOfLog();
        std::vector<std::string> expected = page.longLine;
        expected.push_back("short\n");
        // Window rows past the file's last line are drawn as empty strings.
        expected.resize(page.visible, "");
        EXPECT_EQ(shownLines(textsOf(frames[page.slideFrames]), page), expected);
    }
}

TEST_F(TextPages, MissingFileGivesTheMessageAndThePageStillShows)
{
    for (const PageCase& page : PAGES) {
        SCOPED_TRACE(page.name);
        fakeReset();
        enterTempDir(page.name);
        presses({BUTTON_DOWN, BUTTON_L});
        testing::internal::CaptureStdout();
        page.show(*gs);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "ACHTUNG: Datei konnte nicht geoeffnet werden");
        auto frames = framesOfLog();
        ASSERT_EQ((int)frames.size(), 2 * page.slideFrames + 2);
        // The window still moves over the 34 or 23 empty lines.
        EXPECT_EQ(shownLines(textsOf(frames[page.slideFrames]), page), std::vector<std::string>(page.visible, ""));
        EXPECT_EQ(spriteBlits(page.image).size(), 2u * page.slideFrames + 2u);
    }
}

TEST_F(TextPages, ANamedPipeInThePagesPlaceCountsAsMissingAndNothingWaits)
{
    for (const PageCase& page : PAGES) {
        SCOPED_TRACE(page.name);
        fakeReset();
        enterTempDir(page.name);
        // A named pipe with no writer would block an ordinary open for reading.
        ASSERT_EQ(mkfifo(page.file, 0644), 0);
        presses({BUTTON_L});
        // The page runs in a child process with a limit of 10, so a page stuck on the pipe fails
        // this case (−1 per the message below) instead of hanging the suite; exit code 0 means the
        // message was printed.
        int status = statusOfChild(10, [&] {
            testing::internal::CaptureStdout();
            page.show(*gs);
            bool said = testing::internal::GetCapturedStdout() == "ACHTUNG: Datei konnte nicht geoeffnet werden";
            _exit(said ? 0 : 2);
        });
        EXPECT_EQ(status, 0) << "-1: the page waited for the pipe; 2: no message";
    }
}

TEST_F(TextPages, LeavingOnTheQuitEventSkipsTheSlideOut)
{
    enterTempDir("quit");
    fakePush(EVENT_QUIT);
    testing::internal::CaptureStdout();
    showInstructions(*gs);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(quitRequested);
    // 44 slide-in flips plus the one loop frame that read the quit, with no slide-out.
    EXPECT_EQ(flips(), 44 + 1);
}

// The instructions the game ships tell the player what the game does: the
// checkpoint's two prices as the game charges them, the gamepad, and the X
// key never confused with the handheld's X button.
TEST_F(TextPages, ShippedInstructionsMatchTheGame)
{
    std::ifstream in(std::string(GAME_DIR) + "/instructions.txt");
    ASSERT_TRUE(in.good());
    std::string text, word;
    while (in >> word) text += word + " ";

    int prices[2];
    // Pass 0 stands on a floor; pass 1 has rows 0 to 12 emptied under the hero, a pit. Each price
    // is what setCheckpoint took from 10000.
    for (int pit = 0; pit < 2; pit++) {
        fill(0, 0, 12, LEVEL_COLUMNS - 1, 0);
        if (!pit) floor();
        standAt(400, 11);
        gs->score = 10000;
        gs->checkpointSet = 0;
        setCheckpoint(*gs);
        prices[pit] = 10000 - gs->score;
    }
    EXPECT_NE(text.find(std::to_string(prices[0]) + " points"), std::string::npos) << prices[0];
    EXPECT_NE(text.find(std::to_string(prices[1]) + " over a pit"), std::string::npos) << prices[1];
    for (const char* pad : {"gamepad", "d-pad", "left stick", "shoulder", "trigger", "face button"})
        EXPECT_NE(text.find(pad), std::string::npos) << pad;
    // Every X standing alone must be followed by " key" or ", Y button"; position + 1 is the
    // character after the X.
    const std::regex bareX("\\bX\\b");
    for (auto m = std::sregex_iterator(text.begin(), text.end(), bareX); m != std::sregex_iterator(); ++m) {
        std::string after = text.substr((size_t)(m->position() + 1), 10);
        EXPECT_TRUE(after.rfind(" key", 0) == 0 || after.rfind(", Y button", 0) == 0)
            << "an X that is neither the key nor the button: ..." << text.substr((size_t)m->position(), 20);
    }
}
