// The high-score file: what the game-over screen does to "scr" when the
// rewrite fails, when the file is a link, a pipe or someone else's, when
// names are planted beside it, and when two games end at the same time.
#include "frontend/front_fixture.h"
#include <algorithm>
#include <functional>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include "frontend/frontend.h"
#include "frontend/high_score.h"
#include "sound/sound.h"

using HighScoreFile = FrontFixture;

enum { SLIDE_IN = 46, SLIDE_OUT = 47 };

static const char MESSAGE[] = "ACHTUNG: Datei konnte nicht geoeffnet werden";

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

// What a screen run in a child process printed, and how the child ended.
struct ChildRun {
    int status = -1;  // exit status; -1 killed or out of time
    std::string out, err;
};

static void drain(int fd, std::string& into)
{
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) into.append(buffer, (size_t)got);
}

// Runs `body` in a child process, as the unprivileged user "nobody" when
// `unprivileged` and this process is root, and gives it `seconds` to end:
// a screen that blocks fails the test instead of hanging it. Answers
// status 77 when the user could not be taken on. The child's output goes
// through pipes, so a limit on the size of files it writes leaves it whole.
static ChildRun inChild(bool unprivileged, int seconds, const std::function<void()>& body)
{
    ChildRun run;
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_NONBLOCK) != 0 || pipe2(errPipe, O_NONBLOCK) != 0) return run;
    fflush(stdout);
    fflush(stderr);
    pid_t child = fork();
    if (child == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        fcntl(1, F_SETFL, 0);
        fcntl(2, F_SETFL, 0);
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
    close(outPipe[1]);
    close(errPipe[1]);
    int raw = 0;
    for (int waited = 0;; waited++) {
        drain(outPipe[0], run.out);
        drain(errPipe[0], run.err);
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
    drain(outPipe[0], run.out);
    drain(errPipe[0], run.err);
    close(outPipe[0]);
    close(errPipe[0]);
    return run;
}

// A disk that is full after `bytes`: every write past it fails (with EFBIG
// instead of ENOSPC, which takes the same road).
static void fillDiskAfter(rlim_t bytes)
{
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

TEST_F(HighScoreFile, AFailedRewriteKeepsTheOldHighScoreAndSaysSo)
{
    struct SaveFailure {
        const char* name;
        void (*setUp)();
    };
    const SaveFailure cases[] = {
        {"scr is a folder",
         [] {
             unlink("scr");
             mkdir("scr", 0755);
             writeFile("scr/keep", "1200\n");
         }},
        {"disk full while writing", [] {}},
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
        bool diskFull = std::string(c.name) == "disk full while writing";
        ChildRun run = inChild(false, 20, [&] {
            if (diskFull) fillDiskAfter(2);
            showGameOver(*gs);
            fprintf(stderr, "flips %d\n", fake().flips);
        });
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string& err = run.err;
        EXPECT_NE(err.find("high score could not be saved"), std::string::npos) << err;
        // A folder in the file's place is also said when it is not read.
        bool folder = !diskFull;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), folder ? 3 : 2) << err;
        if (folder) {
            EXPECT_EQ(readFile("scr/keep"), "1200\n");
        } else {
            EXPECT_NE(err.find("File too large"), std::string::npos) << err;
            EXPECT_EQ(readFile("scr"), "1200\n");
        }
        EXPECT_EQ(strayFiles(), "");
        // The game goes on: the panel still slides out.
        EXPECT_NE(err.find("flips " + std::to_string(SLIDE_IN + 1 + SLIDE_OUT) + "\n"), std::string::npos) << err;
    }
}

TEST_F(HighScoreFile, NamesPlantedBesideTheFileAreNeitherFollowedNorWrittenNorRenamedIntoItsPlace)
{
    struct Planted {
        const char* name;
        void (*plant)();
        const char* kind;
    };
    const Planted cases[] = {
        {"link to another file", [] { ASSERT_EQ(symlink("victim", "scr.new"), 0); }, "link"},
        {"hard link to another file", [] { ASSERT_EQ(link("victim", "scr.new"), 0); }, "file"},
        {"folder", [] { ASSERT_EQ(mkdir("scr.new", 0755), 0); }, "folder"},
        {"link to a file yet to be made", [] { ASSERT_EQ(symlink("made", "scr.new"), 0); }, "link"},
    };
    for (const Planted& c : cases) {
        SCOPED_TRACE(c.name);
        fakeReset();
        enterTempDir("planted");
        writeFile("scr", "1200\n");
        writeFile("victim", "precious\n");
        c.plant();
        beatTwelveHundred(*gs);
        testing::internal::CaptureStderr();
        showGameOver(*gs);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(readFile("victim"), "precious\n");
        EXPECT_FALSE(exists("made"));
        EXPECT_FALSE(isLink("scr"));
        EXPECT_EQ(readFile("scr"), "5000\n");
        // What was planted is left as it was.
        struct stat st;
        ASSERT_EQ(lstat("scr.new", &st), 0);
        std::string kind = S_ISLNK(st.st_mode) ? "link" : S_ISDIR(st.st_mode) ? "folder" : "file";
        EXPECT_EQ(kind, c.kind);
        std::string expectedStray = std::string(exists("made") ? "made " : "") + "scr.new victim ";
        EXPECT_EQ(strayFiles(), expectedStray);
    }
}

TEST_F(HighScoreFile, ABetterScoreSavedByAnotherGameWhileTheScreenWasUpIsKept)
{
    struct Meanwhile {
        const char* name;
        const char* other;
        const char* after;
    };
    const Meanwhile cases[] = {
        {"better", "9000\n", "9000\n"},
        {"equal", "5000\n", "5000\n"},
        {"worse", "3000\n", "5000\n"},
        {"removed", nullptr, "5000\n"},
    };
    for (const Meanwhile& c : cases) {
        SCOPED_TRACE(c.name);
        fakeReset();
        enterTempDir("meanwhile");
        writeFile("scr", "1200\n");
        gs->score = 5000;
        formatScore(*gs);
        // The other game ends while this one's screen waits for its press.
        onIdle = [&] {
            if (c.other)
                writeFile("scr", c.other);
            else
                unlink("scr");
            onIdle = nullptr;
            fakePush(EVENT_BUTTON_DOWN, BUTTON_START);
        };
        testing::internal::CaptureStderr();
        showGameOver(*gs);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(readFile("scr"), c.after);
        // The player beat the score the screen showed: the fanfare all the same.
        EXPECT_EQ(fake().soundCounts["highscore.wav"], 1);
    }
}

TEST_F(HighScoreFile, TwoGamesSavingAtTheSameTimeKeepTheBestScoreAndBothSucceed)
{
    enterTempDir("together");
    writeFile("scr", "0\n");
    // Each game reads the high score, then saves its own when it is higher:
    // one game's scores are odd, the other's even, all rising, so the last
    // of the even ones is the best of all and must be what stays.
    const int rounds = 150;
    auto play = [&](int first) {
        for (int i = 0; i < rounds; i++) {
            int32_t score = first + 2 * i;
            HighScore seen;
            readHighScore(seen);
            if (score <= seen.value) continue;
            char text[16];
            snprintf(text, sizeof text, "%d", score);
            if (saveHighScore(text, score) < 0) _exit(3);
        }
    };
    ChildRun odd, even;
    std::thread other([&] { odd = inChild(false, 60, [&] { play(1); }); });
    even = inChild(false, 60, [&] { play(2); });
    other.join();
    EXPECT_EQ(odd.status, 0) << odd.err;
    EXPECT_EQ(even.status, 0) << even.err;
    EXPECT_EQ(odd.err + even.err, "");
    EXPECT_EQ(readFile("scr"), std::to_string(2 * rounds) + "\n");
    EXPECT_EQ(strayFiles(), "");
}

TEST_F(HighScoreFile, ANewHighScoreKeepsTheFilesModeAndGoesThroughALinkToItsTarget)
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
    EXPECT_EQ(strayFiles(), "shared ");
    ASSERT_EQ(chdir("shared"), 0);
    EXPECT_EQ(strayFiles(), "scores ");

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

TEST_F(HighScoreFile, ALinkToAFileNotYetMadeMakesItWhereItPoints)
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

TEST_F(HighScoreFile, AFolderNotOursToWriteInStillGetsItsHighScoreFileRewritten)
{
    // Root writes into any folder, so the player here is "nobody": the
    // folder is root's, the file is the player's.
    enterTempDir("shared-install");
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
    ChildRun run = inChild(true, 20, [&] { showGameOver(*gs); });
    chmod(".", 0755);
    if (run.status == 77) GTEST_SKIP() << "could not become the user \"nobody\"";
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(readFile("scr"), "5000\n");
    EXPECT_EQ(modeOf("scr"), 0664u);
    EXPECT_EQ(strayFiles(), "");
}

TEST_F(HighScoreFile, AHighScoreFileThatIsNoFileCountsAsMissingAndNothingWaits)
{
    struct NotAFile {
        const char* name;
        void (*make)();
    };
    const NotAFile cases[] = {
        {"named pipe", [] { ASSERT_EQ(mkfifo("scr", 0644), 0); }},
        {"link to a named pipe",
         [] {
             ASSERT_EQ(mkfifo("pipe", 0644), 0);
             ASSERT_EQ(symlink("pipe", "scr"), 0);
         }},
        {"folder", [] { ASSERT_EQ(mkdir("scr", 0755), 0); }},
    };
    for (const NotAFile& c : cases) {
        SCOPED_TRACE(c.name);
        fakeReset();
        enterTempDir("notafile");
        c.make();
        gs->score = 10;
        formatScore(*gs);
        gs->timeLeft = 0;
        presses({BUTTON_START, BUTTON_START});
        ChildRun run = inChild(false, 20, [&] {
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
        EXPECT_EQ(strayFiles(), std::string(isLink("scr") ? "pipe " : ""));
    }
}
