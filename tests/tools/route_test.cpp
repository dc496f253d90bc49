// Routes: the one reader of route files and the one loop that replays them,
// which the headless runner, the play test, the browser's replay and the
// pause test share.
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include "support/fixture.h"
#include "route/route.h"
#include "core/input.h"
#include "shell/pause.h"

namespace {

// One table row: the text handed to readRouteLine, the answer expected (1 for an input, 0 for a
// blank or comment line, -1 for a rejected line), and the frame, press and button expected only
// when that answer is 1.
struct Line {
    const char* text;
    int answer;
    long frame;
    bool press;
    int button;
};

TEST(RouteLine, ReadsInputsAndSkipsCommentsAndRejectsTheRest)
{
    // Accepted lines may have leading spaces or tabs and a trailing carriage return. A frame of 0
    // or below, a missing or wrong sign, extra words, a trailing note, button 1000 and a ten-digit
    // frame are all rejected, while a nine-digit frame passes.
    const Line lines[] = {
        {"12 +6", 1, 12, true, 6},
        {"  7\t-11\r", 1, 7, false, 11},
        {"999999999 +27", 1, 999999999, true, 27},
        {"", 0, 0, false, 0},
        {" \r", 0, 0, false, 0},
        {"# 5 +6", 0, 0, false, 0},
        {"   #indented", 0, 0, false, 0},
        {"5 6", -1, 0, false, 0},
        {"x +6", -1, 0, false, 0},
        {"0 +6", -1, 0, false, 0},
        {"-5 +6", -1, 0, false, 0},
        {"5 +6 7", -1, 0, false, 0},
        {"5 +6 # a note", -1, 0, false, 0},
        {"5 +", -1, 0, false, 0},
        {"5 *6", -1, 0, false, 0},
        {"5 +6x", -1, 0, false, 0},
        {"5 +1000", -1, 0, false, 0},
        {"1234567890 +6", -1, 0, false, 0},
        {"5", -1, 0, false, 0},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(std::string("\"") + l.text + "\"");
        // The outputs start at values no accepted line in the table produces, so a reader that
        // leaves one unset on a good line fails the comparison.
        long frame = -1;
        bool press = false;
        int button = -1;
        int answer = readRouteLine(l.text, frame, press, button);
        EXPECT_EQ(answer, l.answer);
        // Outputs are compared only for accepted lines, so the zeros in the other rows of the
        // table are never checked.
        if (answer == 1) {
            EXPECT_EQ(frame, l.frame);
            EXPECT_EQ(press, l.press);
            EXPECT_EQ(button, l.button);
        }
    }
}

// Each test gets its own folder, which TearDown removes. write stores the text byte for byte (mode
// "wb" keeps the \r\n), and it answers the path even when the file could not be opened.
struct RouteFiles : ::testing::Test {
    std::string dir;
    void SetUp() override { dir = makeTempDir("route"); }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::string write(const std::string& text, const char* name = "test.route")
    {
        std::string path = dir + "/" + name;
        FILE* f = fopen(path.c_str(), "wb");
        if (f) {
            fwrite(text.data(), 1, text.size(), f);
            fclose(f);
        }
        return path;
    }
};

TEST_F(RouteFiles, InputsComeByFrameAndInTheFilesOrderWithinAFrame)
{
    Route route;
    // The text mixes CRLF and LF endings, a blank line, a comment and a last line with no line
    // end. The frame 10 inputs are written after the frame 20 one but must come first.
    std::string path = write("# a route\r\n20 +6\r\n\n10 +11\n10 -11\n20 -2\n10 +0");
    ASSERT_EQ(readRoute(path, route), "");
    struct Expected {
        long frame;
        int type;
        int button;
    };
    // Sorted by frame, and within frame 10 kept in the file's order: +11, -11, then +0.
    const Expected expected[] = {{10, EVENT_BUTTON_DOWN, 11},
                                 {10, EVENT_BUTTON_UP, 11},
                                 {10, EVENT_BUTTON_DOWN, 0},
                                 {20, EVENT_BUTTON_DOWN, 6},
                                 {20, EVENT_BUTTON_UP, 2}};
    ASSERT_EQ(route.inputs.size(), 5u);
    for (size_t i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(route.inputs[i].frame, expected[i].frame);
        EXPECT_EQ(route.inputs[i].type, expected[i].type);
        EXPECT_EQ(route.inputs[i].button, expected[i].button);
    }
    // lastFrame is the highest frame in the file, not the frame of the last line (which is 10).
    EXPECT_EQ(route.lastFrame, 20);
    // The place in the file, which the play test keeps when it moves an input.
    EXPECT_EQ(route.inputs[0].order, 1);
    // order counts only input lines from 0: "20 +6" is 0 and "10 +11" is 1, even though a blank
    // line lies between them.
    EXPECT_EQ(route.inputs[3].order, 0);
}

TEST_F(RouteFiles, ABadFileIsNamedWithItsLineAndLeavesNoInputs)
{
    // "# " plus ROUTE_LINE_LIMIT-2 x's is exactly the limit and is accepted. The long.route case
    // adds one x and must be rejected; its expected message assumes the limit is 4096.
    std::string longest = "# " + std::string(ROUTE_LINE_LIMIT - 2, 'x');
    Route route;
    ASSERT_EQ(readRoute(write("1 +6\n" + longest + "\n2 -6\n"), route), "") << "a line of exactly the limit";
    EXPECT_EQ(route.inputs.size(), 2u);

    struct Case {
        const char* name;
        std::string path;
        std::string said;
    };
    const Case cases[] = {
        {"bad line", write("10 +6\n# fine so far\n5 6\n11 -6\n", "bad.route"),
         "bad.route line 3 is not \"FRAME +B\" or \"FRAME -B\": 5 6"},
        {"long line", write("10 +6\n" + longest + "x\n", "long.route"),
         "long.route line 2 is longer than 4096 characters"},
        {"no line ends", "/dev/zero", "/dev/zero line 1 is longer than 4096 characters"},
        {"missing", dir + "/none.route", "cannot read input file " + dir + "/none.route: No such file or directory"},
        {"folder", dir, "cannot read input file " + dir + ": Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Before each case the route holds three old inputs and lastFrame 1, so the checks below
        // show that a failed read empties both instead of keeping or appending to them.
        route.inputs.assign(3, RouteInput{1, EVENT_BUTTON_DOWN, 6, 0});
        route.lastFrame = 1;
        std::string error = readRoute(c.path, route);
        // find, not equality: the message may carry more text, such as bad.route's full path in
        // front of its name.
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        EXPECT_TRUE(route.inputs.empty());
        EXPECT_EQ(route.lastFrame, 0);
    }
}

// What the loop pushed, with the frame it was pushed for.
struct Pushed {
    // frame is the frame the push was meant for, which makes the expected lists read like route
    // files.
    long frame;
    int type;
    int button;
    bool operator==(const Pushed& o) const { return frame == o.frame && type == o.type && button == o.button; }
};
std::vector<Pushed> pushed;
long frameAboutToPlay = 0;

// afterFrame sets frameAboutToPlay to the frame just played, so a push made between frames is
// stamped with the next frame, the one it feeds.
void recordPush(int type, int button)
{
    pushed.push_back({frameAboutToPlay + 1, type, button});
    fakePush(type, button);
}

// Each test starts with the hero standing on a full floor at world x 400. By default the hooks
// record every played frame and never stop the replay.
struct RouteLoop : GameFixture {
    RouteHooks hooks;
    std::vector<long> played;
    void SetUp() override
    {
        GameFixture::SetUp();
        pushed.clear();
        floor();
        standAt(400, 11);
        hooks.push = recordPush;
        hooks.afterFrame = [this](long frame) {
            played.push_back(frame);
            frameAboutToPlay = frame;
            return true;
        };
    }
    // Turns expected pushes into route inputs, giving each its index in the list as its order.
    std::vector<RouteInput> route(const std::vector<Pushed>& inputs)
    {
        std::vector<RouteInput> out;
        for (const Pushed& p : inputs) out.push_back({p.frame, p.type, p.button, (int)out.size()});
        return out;
    }
};

// Lets gtest print Pushed values when a vector comparison fails.
std::ostream& operator<<(std::ostream& out, const Pushed& p)
{
    return out << "{" << p.frame << ", " << p.type << ", " << p.button << "}";
}

TEST_F(RouteLoop, EachInputIsPushedJustBeforeItsFrame)
{
    const int DOWN = EVENT_BUTTON_DOWN, UP = EVENT_BUTTON_UP;
    // The frame 9 input lies past the last frame of the first replay, 8, so it must not be pushed
    // there.
    std::vector<RouteInput> inputs = route({{2, DOWN, BUTTON_RIGHT},
                                            {4, DOWN, BUTTON_R},
                                            {4, UP, BUTTON_R},
                                            {6, UP, BUTTON_RIGHT},
                                            {9, DOWN, BUTTON_LEFT}});
    frameAboutToPlay = 0;
    std::vector<int> scrollAfter;
    hooks.afterFrame = [&](long frame) {
        frameAboutToPlay = frame;
        scrollAfter.push_back(gs->scrollX);
        return true;
    };
    // playRoute answers the last frame it played, here 8.
    EXPECT_EQ(playRoute(*world, inputs, 1, 8, hooks), 8);
    std::vector<Pushed> expected = {
        {2, DOWN, BUTTON_RIGHT}, {4, DOWN, BUTTON_R}, {4, UP, BUTTON_R}, {6, UP, BUTTON_RIGHT}};
    EXPECT_EQ(pushed, expected);
    // He stands in frame 1 and walks from frame 2 on.
    ASSERT_EQ(scrollAfter.size(), 8u);
    // standAt(400, 11) set scrollX to 400 - 144 = 256. It is unchanged after frame 1 because the
    // right press is only pushed before frame 2.
    EXPECT_EQ(scrollAfter[0], 400 - 144);
    EXPECT_GT(scrollAfter[7], scrollAfter[0]);

    // From a saved game at frame 4: the inputs of frames 1 to 3 were played.
    pushed.clear();
    // Starting at frame 4 skips the frame 2 press. frameAboutToPlay is set to 3 so that the frame
    // 4 pushes are stamped 4, and frame 9 now falls within the range, which ends at 20.
    frameAboutToPlay = 3;
    EXPECT_EQ(playRoute(*world, inputs, 4, 20, hooks), 20);
    expected = {{4, DOWN, BUTTON_R}, {4, UP, BUTTON_R}, {6, UP, BUTTON_RIGHT}, {9, DOWN, BUTTON_LEFT}};
    EXPECT_EQ(pushed, expected);
}

TEST_F(RouteLoop, TheReplayEndsWhenPlayEndsOrTheCallerSaysSo)
{
    hooks.afterFrame = [&](long frame) {
        played.push_back(frame);
        // Play stops inside frame 3, so the replay ends there and answers 3, not 10.
        if (frame == 3) gs->playing = 0;
        return true;
    };
    EXPECT_EQ(playRoute(*world, {}, 1, 10, hooks), 3);
    EXPECT_EQ(played, (std::vector<long>{1, 2, 3}));

    gs->playing = 1;
    played.clear();
    hooks.afterFrame = [&](long frame) {
        played.push_back(frame);
        // Returning false after frame 2 stops the replay after that frame, which is still counted.
        return frame < 2;
    };
    EXPECT_EQ(playRoute(*world, {}, 1, 10, hooks), 2);
    EXPECT_EQ(played, (std::vector<long>{1, 2}));

    gs->playing = 0;
    played.clear();
    // With play already over, no frame runs, and the answer is the first frame minus one: 5 - 1 =
    // 4.
    EXPECT_EQ(playRoute(*world, {}, 5, 10, hooks), 4) << "no frame played";
    EXPECT_TRUE(played.empty());
}

// Start pauses play; with no one to resume it, the pause ends at once, and
// the release queued behind the press still lets the button go.
TEST_F(RouteLoop, APauseEndsAtOnceAndLetsTheEventsBehindItThrough)
{
    const int DOWN = EVENT_BUTTON_DOWN, UP = EVENT_BUTTON_UP;
    // Start and the release of right are both queued for frame 3, start first.
    std::vector<RouteInput> inputs = route({{1, DOWN, BUTTON_RIGHT}, {3, DOWN, BUTTON_START}, {3, UP, BUTTON_RIGHT}});
    std::vector<int> heldBefore;
    std::vector<int> pausedAfter;
    hooks.afterFrame = [&](long) {
        pausedAfter.push_back(pauseRequested);
        return true;
    };
    // heldRight is sampled before each frame, that is, after that frame's pushes.
    hooks.beforeFrame = [&](long) { heldBefore.push_back(gs->heldRight); };
    EXPECT_EQ(playRoute(*world, inputs, 1, 5, hooks), 5);
    // The pause is requested after frame 3, where start was pressed, and has ended by the time
    // frame 4 has been played.
    EXPECT_EQ(pausedAfter, (std::vector<int>{0, 0, 1, 0, 0}));
    // Held before frames 2 and 3, let go by the pause before frame 4.
    EXPECT_EQ(heldBefore, (std::vector<int>{0, 1, 1, 0, 0}));
    EXPECT_EQ(pauseRequested, 0);
    EXPECT_EQ(gs->playing, 1);
    // Each pause stops the sound once and resumes it once.
    EXPECT_EQ(calls(CALL_PAUSE_SOUND).size(), 1u);
    EXPECT_EQ(calls(CALL_RESUME_SOUND).size(), 1u);
}

TEST_F(RouteLoop, AGameStartsOnTheLevelAskedForAndAnswersMenusWithStart)
{
    // Level 3 is asked for with no level files present, so its messages go to stdout and are
    // discarded here.
    testing::internal::CaptureStdout();  // the missing level files' messages
    startRouteGame(*world, 3);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(gs->level, 3);
    EXPECT_EQ(gs->playing, 1);
    ASSERT_NE(menuButtonOverride, nullptr);
    // The override stands in for the menus, so a replay that meets one goes on with MENU_SELECT.
    EXPECT_EQ(menuButtonOverride(), MENU_SELECT);
}

}  // namespace
