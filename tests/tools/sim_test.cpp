// The headless runner, run as its own program: scripted buttons, the trace
// lines of play frames, pictures of the screen and the closing summary.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "support/fixture.h"

namespace {

// Removes a test's folder when the test ends.
struct Cleanup {
    // Holds the folder path and removes the folder with everything in it on destruction, ignoring
    // any error.
    std::string dir;
    ~Cleanup()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

// A folder that holds the built game's files (as links) with level "1"
// replaced by a small map the test draws, row by row; a row's last code
// runs on to column 399.
std::string gameWithLevelOne(const char* tag, const std::vector<std::vector<int>>& rows)
{
    // If the game folder cannot be opened, the folder is answered empty, without a level file and
    // without a failure.
    std::string dir = makeTempDir(tag);
    DIR* game = opendir(GAME_DIR);
    if (!game) return dir;
    while (dirent* e = readdir(game)) {
        std::string name = e->d_name;
        // Entries named "1" and "scr" are not linked, so the test's own level 1 is the only one in
        // the folder.
        if (name == "." || name == ".." || name == "1" || name == "scr") continue;
        std::string from = std::string(GAME_DIR) + "/" + name;
        if (symlink(from.c_str(), (dir + "/" + name).c_str()) != 0) ADD_FAILURE() << "cannot link " << from;
    }
    closedir(game);
    std::ofstream level(dir + "/1");
    // 13 rows of 400 codes (5200 cells), all taken from rows, which must therefore hold 13
    // entries.
    for (int r = 0; r < 13; r++) {
        for (int c = 0; c < 400; c++)
            level << (c < (int)rows[r].size() ? rows[r][c] : rows[r].empty() ? 0 : rows[r].back()) << ' ';
        level << '\n';
    }
    return dir;
}

// Thirteen rows: empty down to row 10, rows 11 and 12 solid all along.
std::vector<std::vector<int>> flatFloor()
{
    std::vector<std::vector<int>> rows(13);
    rows[11] = {1};
    rows[12] = {1};
    return rows;
}

// status stays -1 when the runner did not exit normally, for example when a signal killed it.
struct SimRun {
    int status = -1;
    std::string out, err;
};

std::string slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// stdout and stderr go to files in dir and are read back afterwards. args are pasted into the
// shell command as they are, so callers quote their own paths.
SimRun runSim(const std::string& dir, const std::string& args)
{
    SimRun run;
    std::string out = dir + "/sim.out", err = dir + "/sim.err";
    std::string command = std::string(KAVRIN_RUN "'") + KAVRIN_SIM + "' " + args + " >'" + out + "' 2>'" + err + "'";
    int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = slurp(out);
    run.err = slurp(err);
    return run;
}

std::string writeInput(const std::string& dir, const std::string& text)
{
    std::string path = dir + "/input.txt";
    // The temporary stream is flushed and closed at the end of the statement, before the path is
    // answered.
    std::ofstream(path) << text;
    return path;
}

// Trace lines by frame: the 22 numbers of each line.
std::map<long, std::vector<long>> traceLines(const std::string& out)
{
    std::map<long, std::vector<long>> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<long> numbers;
        long n;
        while (words >> n) numbers.push_back(n);
        // A trace line is exactly 22 numbers and nothing else. eof is true only when reading
        // stopped at the end of the line, so "sound tot.wav 1" or a longer line is left out. Each
        // line is keyed by its first number, the frame.
        if (numbers.size() == 22 && words.eof()) lines[numbers[0]] = numbers;
    }
    return lines;
}

std::map<std::string, std::string> summary(const std::string& out)
{
    std::map<std::string, std::string> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        size_t space = line.find(' ');
        // Lines that start with a digit (trace lines) or hold no space are skipped. Otherwise the
        // first word is the key and the rest is the value, and a later line with the same key
        // replaces an earlier one.
        if (space == std::string::npos || isdigit((unsigned char)line[0])) continue;
        lines[line.substr(0, space)] = line.substr(space + 1);
    }
    return lines;
}

// Column indexes into the 22 numbers of a trace line.
enum TraceColumn {
    T_FRAME,
    T_LEVEL,
    T_SCROLLX,
    T_HEROY,
    T_SPEED,
    T_STEP,
    T_JUMPTICK,
    T_JUMPHOLD,
    T_FALLTICK,
    T_FALLSPEED,
    T_CANDOWN,
    T_CANUP,
    T_CANLEFT,
    T_CANRIGHT,
    T_CLIMBING,
    T_POSE,
    T_WALKTICK,
    T_TIMELEFT,
    T_SCORE,
    T_LIVES,
    T_COINS,
    T_HURT
};

TEST(SimRunner, TraceOfAWalkFromRestOnAFlatFloor)
{
    std::string dir = gameWithLevelOne("sim-walk", flatFloor());
    Cleanup cleanup{dir};
    std::string input = writeInput(dir, "# walk right from rest\n70 +6\n\n100 -6\n");
    SimRun run = runSim(dir, "--dir '" + dir + "' --frames 140 --trace --input '" + input + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    auto trace = traceLines(run.out);
    ASSERT_EQ(trace.size(), 140u);
    // He falls from y 10 onto the floor and stands at y 150.
    EXPECT_EQ(trace[69][T_HEROY], 150);
    EXPECT_EQ(trace[69][T_CANDOWN], 0);
    EXPECT_EQ(trace[70][T_SCROLLX], 0) << "the press is read after the frame's movement";
    for (long f = 71; f <= 100; f++) {
        long k = f - 70;
        // k frames after the press, seen - 1 is the speed: it rises by one to 23, then alternates
        // 24 and 25. Frame 80 (k 10) has speed 10 and moves 1 pixel; frame 95 (k 25) has speed 25
        // and moves 2, because steps of 2 begin above speed 17.
        long seen = k + 1 <= 24 ? k + 1 : (k % 2 == 0 ? 25 : 26);
        EXPECT_EQ(trace[f][T_SCROLLX] - trace[f - 1][T_SCROLLX], seen <= 18 ? 1 : 2) << "frame " << f;
        EXPECT_EQ(trace[f][T_SPEED], seen - 1) << "frame " << f;
        EXPECT_EQ(trace[f][T_POSE], 2);
    }
    // After the release the speed decays by one per frame to rest.
    EXPECT_EQ(trace[101][T_SPEED], 23);
    EXPECT_EQ(trace[140][T_SPEED], 0);
    EXPECT_EQ(trace[140][T_SCROLLX], trace[125][T_SCROLLX]);
    // The time left drops from 200 to 199 at frame 50.
    EXPECT_EQ(trace[49][T_TIMELEFT], 200);
    EXPECT_EQ(trace[50][T_TIMELEFT], 199);
    EXPECT_EQ(trace[140][T_LIVES], 5);
    EXPECT_NE(summary(run.out).count("frames"), 0u);
    EXPECT_EQ(summary(run.out)["frames"], "140");
    EXPECT_EQ(summary(run.out)["scrollX"], std::to_string(trace[140][T_SCROLLX]));
}

TEST(SimRunner, SummaryAfterAFallIntoThePit)
{
    // Thirteen empty rows give an all-zero map with no floor.
    std::vector<std::vector<int>> rows(13);  // no floor at all
    std::string dir = gameWithLevelOne("sim-pit", rows);
    Cleanup cleanup{dir};
    // From y 10 he reaches the fall-out line 175 in frame 63; the second
    // life would end near frame 126.
    SimRun run = runSim(dir, "--dir '" + dir + "' --frames 100");
    ASSERT_EQ(run.status, 0) << run.err;
    auto s = summary(run.out);
    EXPECT_EQ(s["frames"], "100");
    EXPECT_EQ(s["level"], "1");
    EXPECT_EQ(s["deaths"], "1");
    EXPECT_EQ(s["lives"], "4");
    EXPECT_EQ(s["score"], "-1000");
    EXPECT_EQ(s["exits"], "0");
    EXPECT_EQ(s["armour"], "2 2 1 1");
    EXPECT_EQ(s["coins"], "0");
    EXPECT_EQ(s["gear"], "0");
    EXPECT_EQ(s["playing"], "1");
    // The searches start with "\n" so they match only at the start of a line, which assumes that
    // some output comes before those lines.
    EXPECT_NE(run.out.find("\nsound tot.wav 1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nmusic musik1.mid "), std::string::npos) << run.out;
    EXPECT_TRUE(traceLines(run.out).empty()) << "no trace without --trace";
}

TEST(SimRunner, MalformedInputLinesAreNamed)
{
    std::string dir = gameWithLevelOne("sim-bad", flatFloor());
    Cleanup cleanup{dir};
    const char* bad[] = {"5 6", "x +6", "0 +6", "5 +6 7", "5 +", "5 *6", "-5 +6", "12345678901 +6"};
    for (const char* line : bad) {
        std::string input = writeInput(dir, std::string("10 +6\n# fine so far\n") + line + "\n");
        SimRun run = runSim(dir, "--dir '" + dir + "' --frames 5 --input '" + input + "'");
        EXPECT_EQ(run.status, 2) << line;
        EXPECT_NE(run.err.find("line 3"), std::string::npos) << line << ": " << run.err;
        EXPECT_TRUE(traceLines(run.out).empty() && run.out.find("frames") == std::string::npos) << line;
    }
    // A missing input file and a frame count that is not a number both exit with status 2 and name
    // the offending word.
    SimRun missing = runSim(dir, "--dir '" + dir + "' --input '" + dir + "/no-such-file'");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("no-such-file"), std::string::npos);
    SimRun badNumber = runSim(dir, "--dir '" + dir + "' --frames ten");
    EXPECT_EQ(badNumber.status, 2);
    EXPECT_NE(badNumber.err.find("ten"), std::string::npos);
}

TEST(SimRunner, AScriptWithNoLineEndOrThatCannotBeReadFailsWithAMessage)
{
    std::string dir = gameWithLevelOne("sim-endless", flatFloor());
    Cleanup cleanup{dir};
    struct Script {
        const char* name;
        std::string path;
        const char* said;
    };
    const Script cases[] = {
        {"endless line", "/dev/zero", "line 1 is longer than"},
        {"long line", writeInput(dir, "10 +6\n# " + std::string(5000, 'x') + "\n"), "line 2 is longer than"},
        {"folder", dir, "cannot read input file"},
    };
    for (const Script& c : cases) {
        SCOPED_TRACE(c.name);
        SimRun run = runSim(dir, "--dir '" + dir + "' --frames 5 --input '" + c.path + "'");
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("frames"), std::string::npos) << run.out;
    }
}

TEST(SimRunner, ShotWritesAScreenPicture)
{
    std::string dir = gameWithLevelOne("sim-shot", flatFloor());
    Cleanup cleanup{dir};
    std::string shot = dir + "/frame5.bmp";
    SimRun run = runSim(dir, "--dir '" + dir + "' --frames 8 --shot 5 '" + shot + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream in(shot, std::ios::binary);
    ASSERT_TRUE(in.good()) << "no picture written";
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    // Reads a little-endian 32-bit word of the BMP header: width at 18, height at 22, pixel data
    // offset at 10. The bit count is at 28.
    auto word32 = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24; };
    EXPECT_EQ(word32(18), 320);
    EXPECT_EQ(word32(22), 200);
    EXPECT_EQ(bytes[28], 8) << "8 bits per pixel";
    // The floor is drawn: the picture is not one colour.
    size_t pixels = word32(10);
    // At 8 bits per pixel a 320-pixel row needs no padding, so the pixels take exactly 320 * 200
    // bytes.
    ASSERT_GE(bytes.size(), pixels + 320 * 200);
    bool varied = false;
    for (size_t i = pixels; i < pixels + 320 * 200 && !varied; i++) varied = bytes[i] != bytes[pixels];
    EXPECT_TRUE(varied);
    // Only the frame asked for is saved: no picture of frame 6 exists.
    EXPECT_NE(access((dir + "/frame6.bmp").c_str(), F_OK), 0);
}

TEST(SimRunner, AMissingLevelsMessageStandsOnItsOwnLineBetweenWholeTraceLines)
{
    // With no level file the map is empty: the hero falls out of it, and
    // every reload of the map says again that the file is missing.
    std::string dir = gameWithLevelOne("sim-nolevel", flatFloor());
    Cleanup cleanup{dir};
    // Level 1 is removed after linking, so the runner finds no level file.
    ASSERT_EQ(unlink((dir + "/1").c_str()), 0);
    SimRun run = runSim(dir, "--dir '" + dir + "' --frames 600 --trace");
    ASSERT_EQ(run.status, 0) << run.err;
    auto trace = traceLines(run.out);
    // Every played frame must have left one whole trace line.
    ASSERT_EQ(std::to_string(trace.size()), summary(run.out)["frames"]);
    std::istringstream in(run.out);
    std::string line;
    int messages = 0, messagesAmidTrace = 0;
    size_t traceSeen = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        long n;
        int count = 0;
        while (words >> n) count++;
        if (count == 22 && words.eof()) {
            traceSeen++;
        } else if (line == "ACHTUNG: Datei konnte nicht geoeffnet werden") {
            messages++;
            // A message counts as amid the trace only if trace lines come both before it and after
            // it.
            if (traceSeen > 0 && traceSeen < trace.size()) messagesAmidTrace++;
        } else {
            // Any other line must not start with a digit. A trace line split by a message would
            // start with digits but would not hold 22 numbers.
            EXPECT_TRUE(!isdigit((unsigned char)line[0])) << "a broken trace line: " << line;
        }
    }
    EXPECT_EQ(traceSeen, trace.size());
    EXPECT_GE(messages, 2);
    EXPECT_GE(messagesAmidTrace, 1) << "the hero was to lose a life during the trace";
}

TEST(SimRunner, RealLevelOneFromTheGameFolder)
{
    // The temporary folder only receives the runner's output files; the game is read from the game
    // folder itself.
    std::string dir = makeTempDir("sim-real");
    Cleanup cleanup{dir};
    SimRun run = runSim(dir, std::string("--dir '") + GAME_DIR + "' --frames 30 --trace");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(traceLines(run.out).size(), 30u);
    EXPECT_EQ(summary(run.out)["level"], "1");
    EXPECT_EQ(run.out.find("ACHTUNG"), std::string::npos) << "every file of the game folder is there";
}

}  // namespace
