#include "frontend/front_fixture.h"
#include <algorithm>
#include <functional>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "frontend/frontend.h"
#include "sound/sound.h"

using ScoreScreens = FrontFixture;

enum { GAME_OVER_PANEL = 177, LEVEL_PANEL = 178, SLIDE_IN = 46, SLIDE_OUT = 47 };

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
    ASSERT_EQ((int)frames.size(), SLIDE_IN + 21 + SLIDE_OUT);
    auto first = textsOf(frames[SLIDE_IN]);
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
    struct PanelCase { const char* name; void (*show)(GameState&); int panel; };
    const PanelCase cases[] = {
        {"level finished", showLevelFinished, LEVEL_PANEL},
        {"game over", showGameOver, GAME_OVER_PANEL},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        fakeReset();
        enterTempDir("panel");
        writeFile("scr", "999999\n");
        gs->timeLeft = 0;
        pressAfterFrames(1, BUTTON_START);
        c.show(*gs);
        auto blits = spriteBlits(c.panel);
        ASSERT_EQ((int)blits.size(), SLIDE_IN + 2 + SLIDE_OUT);
        EXPECT_EQ(blits[0], std::make_pair(60, -120));
        EXPECT_EQ(blits[SLIDE_IN - 1], std::make_pair(60, 60));
        EXPECT_EQ(blits[SLIDE_IN], std::make_pair(60, 60));
        EXPECT_EQ(blits[SLIDE_IN + 2], std::make_pair(60, 56));
        EXPECT_EQ(blits.back(), std::make_pair(60, -128));
        EXPECT_EQ(flips(), SLIDE_IN + 2 + SLIDE_OUT);
    }
}

struct GameOverCase {
    const char* name;
    const char* file;        // nullptr: no "scr"
    int score;
    const char* shown;       // the high score on the screen
    bool beaten;
    const char* after;       // "scr" afterwards
};

TEST_F(ScoreScreens, GameOverComparesWithTheStoredWordAndKeepsOnlyABeatenScore)
{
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
        formatScore(*gs);
        pressAfterFrames(2, BUTTON_START);
        testing::internal::CaptureStdout();
        showGameOver(*gs);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.file ? "" : MESSAGE);
        EXPECT_EQ(readFile("scr"), c.after);
        EXPECT_FALSE(exists("scr.new"));
        auto frames = framesOfLog();
        auto texts = textsOf(frames[SLIDE_IN]);
        ASSERT_EQ(texts.size(), 4u);
        EXPECT_EQ(texts[2].text, c.shown);
        EXPECT_EQ(texts[3].text, gs->scoreText);
        // The old high score stays on the screen to the end.
        EXPECT_EQ(textsOf(frames[SLIDE_IN + 2])[2].text, c.shown);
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
    fakePush(EVENT_QUIT);
    showGameOver(*gs);
    EXPECT_TRUE(quitRequested);
    EXPECT_EQ(readFile("scr"), "700\n");
    EXPECT_EQ(fake().soundCounts["highscore.wav"], 1);
}

struct SaveFailure {
    const char* name;
    void (*setUp)();
    bool tempIsOurs;   // the temporary name was free, so it must be gone afterwards
};

TEST_F(ScoreScreens, AFailedRewriteKeepsTheOldHighScoreAndSaysSo)
{
    const SaveFailure cases[] = {
        {"temporary name taken by a folder", [] { mkdir("scr.new", 0755); }, false},
        {"scr is a folder", [] { unlink("scr"); mkdir("scr", 0755); writeFile("scr/keep", "1200\n"); }, true},
        {"disk full while writing", [] { ASSERT_EQ(symlink("/dev/full", "scr.new"), 0); }, true},
    };
    for (const SaveFailure& c : cases) {
        SCOPED_TRACE(c.name);
        fakeReset();
        enterTempDir("savefail");
        writeFile("scr", "1200\n");
        c.setUp();
        gs->score = 5000;
        formatScore(*gs);
        presses({BUTTON_START});
        testing::internal::CaptureStderr();
        showGameOver(*gs);
        std::string err = testing::internal::GetCapturedStderr();
        chmod(".", 0755);
        EXPECT_NE(err.find("high score could not be saved"), std::string::npos) << err;
        // A folder in the file's place is also said when it is not read.
        bool folder = std::string(c.name) == "scr is a folder";
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), folder ? 2 : 1) << err;
        if (folder) {
            EXPECT_EQ(readFile("scr/keep"), "1200\n");
        } else {
            EXPECT_EQ(readFile("scr"), "1200\n");
        }
        if (c.tempIsOurs) {
            EXPECT_FALSE(exists("scr.new"));
        }
        // The game goes on: the panel still slides out.
        EXPECT_EQ(flips(), SLIDE_IN + 1 + SLIDE_OUT);
    }
}

static mode_t modeOf(const std::string& name)
{
    struct stat st;
    return stat(name.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

static bool isLink(const std::string& name)
{
    struct stat st;
    return lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A game over that beats the stored 1200 with 5000.
static void beatTwelveHundred(GameState& gs)
{
    gs.score = 5000;
    formatScore(gs);
    fakePush(EVENT_BUTTON_DOWN, BUTTON_START);
}

TEST_F(ScoreScreens, ANewHighScoreKeepsTheFilesModeAndGoesThroughALinkToItsTarget)
{
    enterTempDir("keep");
    ASSERT_EQ(mkdir("shared", 0755), 0);
    writeFile("shared/scores", "1200\n");
    ASSERT_EQ(chmod("shared/scores", 0640), 0);
    ASSERT_EQ(symlink("shared/scores", "scr"), 0);
    beatTwelveHundred(*gs);
    testing::internal::CaptureStderr();
    showGameOver(*gs);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(isLink("scr")) << "the link was replaced by a file";
    EXPECT_EQ(readFile("shared/scores"), "5000\n");
    EXPECT_EQ(modeOf("shared/scores"), 0640u);
    EXPECT_FALSE(exists("scr.new"));
    EXPECT_FALSE(exists("shared/scores.new"));

    // A plain file keeps its mode as well.
    fakeReset();
    enterTempDir("mode");
    writeFile("scr", "1200\n");
    ASSERT_EQ(chmod("scr", 0600), 0);
    beatTwelveHundred(*gs);
    showGameOver(*gs);
    EXPECT_EQ(readFile("scr"), "5000\n");
    EXPECT_EQ(modeOf("scr"), 0600u);
}

TEST_F(ScoreScreens, ALinkToAFileNotYetMadeMakesItWhereItPoints)
{
    enterTempDir("dangling");
    ASSERT_EQ(mkdir("shared", 0755), 0);
    ASSERT_EQ(symlink("shared/scores", "scr"), 0);
    gs->score = 300;
    formatScore(*gs);
    presses({BUTTON_START});
    testing::internal::CaptureStdout();
    showGameOver(*gs);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), MESSAGE);
    EXPECT_TRUE(isLink("scr"));
    EXPECT_EQ(readFile("shared/scores"), "300\n");
}

// What a screen run in a child process printed, and how the child ended.
struct ChildRun {
    int status = -1;   // exit status; -1 killed or out of time
    std::string out, err;
};

// Runs `body` in a child process, as the unprivileged user "nobody" when
// `unprivileged` and this process is root, and gives it `seconds` to end:
// a screen that blocks fails the test instead of hanging it. Answers
// status 77 when the user could not be taken on.
static ChildRun inChild(const std::string& logDir, bool unprivileged, int seconds, const std::function<void()>& body)
{
    ChildRun run;
    std::string outName = logDir + "/child.out", errName = logDir + "/child.err";
    int outFd = open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int errFd = open(errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    fflush(stdout);
    fflush(stderr);
    pid_t child = fork();
    if (child == 0) {
        dup2(outFd, 1);
        dup2(errFd, 2);
        if (unprivileged && geteuid() == 0) {
            struct passwd* nobody = getpwnam("nobody");
            if (!nobody || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
                _exit(77);
        }
        body();
        fflush(stdout);
        fflush(stderr);
        _exit(0);
    }
    close(outFd);
    close(errFd);
    int raw = 0;
    for (int waited = 0;; waited++) {
        if (waitpid(child, &raw, WNOHANG) == child) {
            run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            break;
        }
        if (waited >= seconds * 100) {
            kill(child, SIGKILL);
            waitpid(child, &raw, 0);
            break;
        }
        usleep(10000);
    }
    run.out = readFile(outName);
    run.err = readFile(errName);
    return run;
}

TEST_F(ScoreScreens, AFolderNotOursToWriteInStillGetsItsHighScoreFileRewritten)
{
    // Root writes into any folder, so the player here is "nobody": the
    // folder is root's, the file is the player's.
    enterTempDir("shared-install");
    std::string dir = folders.back();
    std::string logDir = makeTempDir("child-log");
    writeFile("scr", "1200\n");
    ASSERT_EQ(chmod("scr", 0664), 0);
    if (geteuid() == 0) {
        struct passwd* nobody = getpwnam("nobody");
        if (!nobody) GTEST_SKIP() << "this machine has no user \"nobody\" to play unprivileged";
        ASSERT_EQ(chown("scr", nobody->pw_uid, nobody->pw_gid), 0);
    } else {
        ASSERT_EQ(chmod(".", 0555), 0);
    }
    beatTwelveHundred(*gs);
    ChildRun run = inChild(logDir, true, 20, [&] { showGameOver(*gs); });
    chmod(".", 0755);
    if (run.status == 77) GTEST_SKIP() << "could not become the user \"nobody\"";
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(readFile("scr"), "5000\n");
    EXPECT_EQ(modeOf("scr"), 0664u);
    EXPECT_FALSE(exists("scr.new"));
}

TEST_F(ScoreScreens, AHighScoreFileThatIsNoFileCountsAsMissingAndNothingWaits)
{
    struct NotAFile { const char* name; void (*make)(); };
    const NotAFile cases[] = {
        {"named pipe", [] { ASSERT_EQ(mkfifo("scr", 0644), 0); }},
        {"link to a named pipe", [] { ASSERT_EQ(mkfifo("pipe", 0644), 0); ASSERT_EQ(symlink("pipe", "scr"), 0); }},
        {"folder", [] { ASSERT_EQ(mkdir("scr", 0755), 0); }},
    };
    for (const NotAFile& c : cases) {
        SCOPED_TRACE(c.name);
        fakeReset();
        enterTempDir("notafile");
        std::string logDir = makeTempDir("child-log");
        c.make();
        gs->score = 10;
        formatScore(*gs);
        gs->timeLeft = 0;
        presses({BUTTON_START, BUTTON_START});
        ChildRun run = inChild(logDir, false, 20, [&] {
            showLevelFinished(*gs);
            showGameOver(*gs);
            const int levelFinishedFrames = SLIDE_IN + 1 + SLIDE_OUT;
            fprintf(stderr, "shown %s\n", textsOf(framesOfLog()[levelFinishedFrames + SLIDE_IN])[2].text.c_str());
        });
        ASSERT_EQ(run.status, 0) << "the screens did not end: " << run.err;
        // Both screens said so and went on with 0; nothing was written.
        EXPECT_EQ(run.out, std::string(MESSAGE) + MESSAGE);
        const std::string notRead = "The high score file \"scr\" is not a regular file; it is not read.\n";
        const std::string notSaved = "The high score could not be saved: \"scr\" is not a regular file\n";
        EXPECT_EQ(run.err, notRead + notRead + notSaved + "shown 0\n");
        struct stat st;
        ASSERT_EQ(stat("scr", &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode));
        EXPECT_FALSE(exists("scr.new"));
    }
}
