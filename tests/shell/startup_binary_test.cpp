// The real game binary, started headless, ends with the exact messages and
// statuses of its fatal failures.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include "support/fixture.h"

// Reads the whole file as bytes; a file that cannot be opened adds nothing to the stream, so the
// result is an empty string.
static std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A folder holding links to every file of the built game folder but those
// named.
static std::string gameFolderWithout(const std::vector<std::string>& left)
{
    // Links rather than copies, so the game reads the built data itself; each name in left is
    // skipped, leaving that place empty or free for the test to fill. If GAME_DIR cannot be opened
    // the folder is returned empty.
    std::string dir = makeTempDir("game");
    DIR* d = opendir(GAME_DIR);
    if (!d) return dir;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (std::find(left.begin(), left.end(), name) != left.end()) continue;
        std::string from = std::string(GAME_DIR) + "/" + name, to = dir + "/" + name;
        // A failed link is recorded as a test failure, but the loop goes on with the other files.
        if (symlink(from.c_str(), to.c_str()) != 0) ADD_FAILURE() << "cannot link " << to;
    }
    closedir(d);
    return dir;
}

// status is the shell's exit code, or -1 when the shell did not end through exit; out and err hold
// the game's standard output and error.
struct GameRun {
    int status;
    std::string out, err;
};

static GameRun runGame(const std::string& dir, const std::string& env)
{
    // The game runs inside dir, so it finds its data by relative names. SDL_VIDEODRIVER=dummy
    // comes before env, so a later assignment in env wins. timeout sends TERM after 20 s and KILL
    // 2 s later, so a game left waiting cannot hang the suite.
    std::string cmd = "cd '" + dir + "' && env SDL_VIDEODRIVER=dummy " + env +
                      " timeout -k 2 20 " KAVRIN_RUN "'" KAVRIN_BINARY "' >out.txt 2>err.txt";
    int raw = system(cmd.c_str());
    GameRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readFile(dir + "/out.txt");
    run.err = readFile(dir + "/err.txt");
    return run;
}

TEST(StartUpBinary, WithoutTheFontItReportsAndEndsBeforeOpeningAudio)
{
    std::string dir = gameFolderWithout({"font2.bmp"});
    std::string audioFile = dir + "/audio.raw";
    // The disk driver writes sound to audioFile only once the device is open, so that file's
    // absence shows the game ended before opening audio.
    GameRun run = runGame(dir, "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + audioFile + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "An error occured while loading the font.");
    // The message is exactly 40 characters, so this also checks that nothing follows it, not even
    // a newline.
    EXPECT_EQ(run.err.size(), 40u);
    struct stat st;
    EXPECT_NE(stat(audioFile.c_str(), &st), 0) << "the audio device was opened";
}

TEST(StartUpBinary, WithoutAnAudioDeviceItReportsAndEnds)
{
    std::string dir = gameFolderWithout({});
    // An unknown driver name makes opening the audio device fail.
    GameRun run = runGame(dir, "SDL_AUDIODRIVER=no-such-driver");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("Unable to open audio!\n"), std::string::npos) << run.out;
}

TEST(StartUpBinary, AMissingImageIsNamedAndTheGameGoesOn)
{
    std::string dir = gameFolderWithout({"22.bmp"});
    // The game goes on to the audio device, which fails here on purpose, so
    // the run ends instead of waiting in the menu.
    GameRun run = runGame(dir, "SDL_AUDIODRIVER=no-such-driver");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("22.bmp"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("Unable to open audio!"), std::string::npos);
}

TEST(StartUpBinary, WithoutAScreenItNamesTheLibrarysReasonAndEnds)
{
    std::string dir = gameFolderWithout({});
    // These assignments follow the dummy video driver set by runGame and so override it.
    GameRun run = runGame(dir, "SDL_VIDEODRIVER=nosuchvideo SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(run.status, 1) << run.err;
    const std::string prefix = "Unable to open the screen: ";
    // ASSERT ends the test here, so run.err is known to be non-empty before back() is read below.
    ASSERT_EQ(run.err.compare(0, prefix.size(), prefix), 0) << run.err;
    // One whole line, and the library's reason is in it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.back(), '\n');
    // Longer than the prefix plus its newline means the library's reason is not empty.
    EXPECT_GT(run.err.size(), prefix.size() + 1) << run.err;
}

// The game's own picture with its header's sides changed, as one flipped
// bit in a width would.
static void copyClaiming(const std::string& name, const std::string& dir, uint32_t width, uint32_t height)
{
    // The header of a BMP keeps the width as four little-endian bytes at offset 18 and the height
    // at offset 22, so more than 26 bytes are needed. For example, 60000 is 0xEA60 and is written
    // as 60, EA, 00, 00.
    std::string bytes = readFile(std::string(GAME_DIR) + "/" + name);
    ASSERT_GT(bytes.size(), 26u);
    for (int i = 0; i < 4; i++) {
        bytes[18 + i] = (char)(width >> (8 * i));
        bytes[22 + i] = (char)(height >> (8 * i));
    }
    // The changed copy takes the place of the link the caller left out.
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
}

TEST(StartUpBinary, AnImageClaimingHugeSidesIsUnreadableAtOnce)
{
    std::string dir = gameFolderWithout({"back.bmp"});
    copyClaiming("back.bmp", dir, 60000, 60000);
    auto start = std::chrono::steady_clock::now();
    GameRun run = runGame(dir, "SDL_AUDIODRIVER=no-such-driver");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Missing or unreadable image: back.bmp\n"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("Unable to open audio!"), std::string::npos);
    // Under five seconds shows the huge claimed size is refused at once rather than read through.
    EXPECT_LT(seconds, 5.0);
}

TEST(StartUpBinary, AFontClaimingHugeSidesIsTheFontFailure)
{
    std::string dir = gameFolderWithout({"font2.bmp"});
    copyClaiming("font2.bmp", dir, 100000, 100000);
    GameRun run = runGame(dir, "SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "An error occured while loading the font.");
}

TEST(StartUpBinary, NamedPipesInPlaceOfDataFilesAreRefusedAndTheGameReachesItsMenu)
{
    const std::vector<std::string> piped = {"1", "5.bmp", "boing.wav", "musik1.mid"};
    std::string dir = gameFolderWithout(piped);
    // A named pipe blocks a reader until a writer appears, so a game that opened one for reading
    // would never get past start-up.
    for (const std::string& name : piped) ASSERT_EQ(mkfifo((dir + "/" + name).c_str(), 0644), 0) << name;
    // Once the game's sound runs it is in its menu; SIGTERM is a quit
    // event there and ends it with status 0. A start-up that waits on a
    // pipe gets no further, or does not end.
    std::string cmd = "cd '" + dir +
                      "' && { env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=audio.raw " KAVRIN_RUN
                      "'" KAVRIN_BINARY
                      "' >out.txt 2>err.txt & game=$!; i=0; "
                      "while [ $i -lt 600 ] && kill -0 $game 2>/dev/null && [ \"$(stat -c %s audio.raw 2>/dev/null || "
                      "echo 0)\" -lt 65536 ]; "
                      "do sleep 0.05; i=$((i+1)); done; kill -TERM $game; i=0; "
                      "while [ $i -lt 400 ] && kill -0 $game 2>/dev/null; do sleep 0.05; i=$((i+1)); done; "
                      "kill -KILL $game 2>/dev/null; wait $game; }";
    // The game runs in the background. The script polls every 0.05 s, up to 600 times (30 s),
    // until it ends or audio.raw reaches 65536 bytes. It then sends TERM, waits up to 400 polls
    // (20 s), sends KILL, and ends with the game's own status through wait.
    int raw = system(cmd.c_str());
    int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::string out = readFile(dir + "/out.txt"), err = readFile(dir + "/err.txt");
    EXPECT_EQ(status, 0) << err;
    EXPECT_NE(out.find("ACHTUNG: Datei konnte nicht geoeffnet werden"), std::string::npos) << out;
    for (const std::string& name : piped)
        EXPECT_NE(err.find("The file \"" + name + "\" is not a regular file; it is not read.\n"), std::string::npos)
            << name << ": " << err;
    // 5.bmp is refused as a pipe and then also reported among the missing images.
    EXPECT_NE(err.find("Missing or unreadable image: 5.bmp\n"), std::string::npos) << err;
}
