// Level files: 5200 white-space separated words per level, read row by row.
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <string>
#include <vector>
#include "support/fixture.h"
#include "world/level.h"

namespace {

struct LevelFiles : GameFixture {
    std::string dir;
    std::vector<std::string> written;

    void SetUp() override
    {
        GameFixture::SetUp();
        dir = makeTempDir("levels");
    }
    void TearDown() override
    {
        // The NewGame test changes the working directory into dir, so the working directory is
        // moved away before that directory is removed.
        chdirToEmpty();
        // The FIFO from the pipe test is also pushed onto written, so it is deleted here too.
        // rmdir only succeeds once the directory is empty.
        for (const std::string& path : written) remove(path.c_str());
        rmdir(dir.c_str());
    }

    std::string write(const char* name, const std::string& text)
    {
        std::string path = dir + "/" + name;
        written.push_back(path);
        FILE* f = fopen(path.c_str(), "w");
        // This is EXPECT, not ASSERT, because the method returns a value. The path is still
        // returned on failure, so the later load reports the file as missing.
        EXPECT_NE(f, nullptr) << path;
        if (f) {
            fputs(text.c_str(), f);
            fclose(f);
        }
        return path;
    }

    // Loads and answers what the loader printed on stdout.
    std::string load(const std::string& path, int level)
    {
        // Capture has to start before loadLevel runs, or its message would reach the terminal.
        // GetCapturedStdout ends the capture and returns the text.
        testing::internal::CaptureStdout();
        loadLevel(path.c_str(), level);
        return testing::internal::GetCapturedStdout();
    }

    // Paints every cell of one level with code. A test can then tell a cell the load wrote, or
    // emptied, from one it never touched.
    void fillLevel(int level, int code) { fill(0, 0, LEVEL_ROWS - 1, LEVEL_COLUMNS - 1, code, level); }
};

// A value for every cell that differs from its neighbours and uses one to
// four digits.
int sampleCode(int row, int column) { return (row * 400 + column) * 37 % 10000; }

TEST_F(LevelFiles, LineLayoutDoesNotMatter)
{
    std::string rows, oneEach;
    for (int r = 0; r < LEVEL_ROWS; r++) {
        for (int c = 0; c < LEVEL_COLUMNS; c++) {
            // sampleCode gives, for row 1 and column 2, (400 + 2) * 37 = 14874, and 14874 % 10000
            // = 4874.
            std::string word = std::to_string(sampleCode(r, c));
            // One text line per map row, with a newline after the last column. oneEach puts each
            // word on its own line.
            rows += word + (c == LEVEL_COLUMNS - 1 ? "\n" : " ");
            oneEach += word + "\n";
        }
    }
    // Tabs and carriage returns are white space too.
    std::string mixed = oneEach;
    // Every newline whose index is divisible by 3 becomes a tab. Tabs and newlines then alternate
    // unevenly through the file.
    for (size_t i = 0; i < mixed.size(); i++)
        if (mixed[i] == '\n' && i % 3 == 0) mixed[i] = '\t';
    // Each layout goes into its own level, and all three must give the same cells.
    load(write("rows", rows), 3);
    load(write("each", oneEach), 4);
    load(write("mixed", mixed), 5);
    for (int r = 0; r < LEVEL_ROWS; r++)
        for (int c = 0; c < LEVEL_COLUMNS; c++) {
            ASSERT_EQ(mapCell(3, r, c), sampleCode(r, c)) << r << "," << c;
            ASSERT_EQ(mapCell(4, r, c), sampleCode(r, c)) << r << "," << c;
            ASSERT_EQ(mapCell(5, r, c), sampleCode(r, c)) << r << "," << c;
        }
}

TEST_F(LevelFiles, ShortFileLeavesTheMissingCellsEmpty)
{
    std::string text;
    // Only one row of words is written. Each value c % 87 + 1 lies in 1..87 and so is never 0:
    // column 100 gives 14. A loaded cell can therefore never look like an emptied one.
    for (int c = 0; c < LEVEL_COLUMNS; c++) text += std::to_string(c % 87 + 1) + " ";
    fillLevel(6, 5);  // an earlier load must not show through
    load(write("short", text), 6);
    for (int c = 0; c < LEVEL_COLUMNS; c++) ASSERT_EQ(mapCell(6, 0, c), c % 87 + 1);
    for (int r = 1; r < LEVEL_ROWS; r++)
        for (int c = 0; c < LEVEL_COLUMNS; c++) ASSERT_EQ(mapCell(6, r, c), 0) << r << "," << c;
}

TEST_F(LevelFiles, EachWordIsConvertedOnItsOwn)
{
    struct Case {
        const char* word;
        int code;
    };
    // Worked expectations: "65536" keeps its low 16 bits, giving 0, and "-1" gives 0xFFFF. "0200"
    // is read as decimal 200, not octal. The 40-digit word is cut to 123456789012345 before
    // masking.
    const Case cases[] = {
        {"37", 37},
        {"0", 0},
        {"abc", 0},  // not a number
        {"x9", 0},
        {"12ab", 12},  // the number its first characters give
        {"65535", 65535},
        {"65536", 0},  // the low 16 bits
        {"65537", 1},
        {"70000", 70000 & 0xFFFF},
        {"-1", 0xFFFF},
        {"0200", 200},
        // 40 digits: the loader keeps the first 15 characters.
        {"1234567890123456789012345678901234567890", (int)(123456789012345LL & 0xFFFF)},
    };
    // Every case is followed by a marker word, so that a long word which
    // spilled into the next cell would show.
    std::string text;
    // Word i lands in column 2i and its marker 99 in column 2i + 1. The 12 cases fill columns
    // 0..23, so column 24 must stay 0.
    for (const Case& c : cases) text += std::string(c.word) + " 99\n";
    fillLevel(8, 0);
    // Level 9 is filled with 4 so that any write past the end of level 8 would show.
    fillLevel(9, 4);
    load(write("words", text), 8);
    int column = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(mapCell(8, 0, column), c.code) << "word " << c.word;
        EXPECT_EQ(mapCell(8, 0, column + 1), 99) << "after " << c.word;
        column += 2;
    }
    EXPECT_EQ(mapCell(8, 0, column), 0);
    // Nothing was written into the next level.
    for (int r = 0; r < LEVEL_ROWS; r++)
        for (int c = 0; c < LEVEL_COLUMNS; c++) ASSERT_EQ(mapCell(9, r, c), 4);
}

// The first word, 100000 sevens, takes cell (0,0) as the number from its first 15 characters. The
// next 5199 threes fill the rest up to (12,399). The remaining 801 must be dropped without
// touching level 12.
TEST_F(LevelFiles, HugeWordsAndExtraWordsStayInsideTheLevel)
{
    // A word far longer than any buffer, then more than 5200 words.
    std::string text(100000, '7');
    text += "\n";
    for (int i = 0; i < 6000; i++) text += "3 ";
    fillLevel(11, 2);
    fillLevel(12, 6);
    load(write("huge", text), 11);
    EXPECT_EQ(mapCell(11, 0, 0), (int)(777777777777777LL & 0xFFFF));
    EXPECT_EQ(mapCell(11, 0, 1), 3);
    EXPECT_EQ(mapCell(11, 12, 399), 3);
    for (int r = 0; r < LEVEL_ROWS; r++)
        for (int c = 0; c < LEVEL_COLUMNS; c++) ASSERT_EQ(mapCell(12, r, c), 6);
}

TEST_F(LevelFiles, MissingFileIsReportedAndLeavesTheLevelEmpty)
{
    fillLevel(7, 5);
    fillLevel(8, 6);
    // A missing file prints the message with no newline, empties level 7 and leaves its neighbour
    // level 8 as it was.
    std::string printed = load(dir + "/no-such-level", 7);
    EXPECT_EQ(printed, "ACHTUNG: Datei konnte nicht geoeffnet werden");
    for (int r = 0; r < LEVEL_ROWS; r++)
        for (int c = 0; c < LEVEL_COLUMNS; c++) {
            ASSERT_EQ(mapCell(7, r, c), 0);
            ASSERT_EQ(mapCell(8, r, c), 6);
        }
}

// Whether every cell of a level holds `code`.
static bool levelHolds(int level, int code)
{
    for (int r = 0; r < LEVEL_ROWS; r++)
        for (int c = 0; c < LEVEL_COLUMNS; c++)
            if (mapCell(level, r, c) != code) return false;
    return true;
}

TEST_F(LevelFiles, ANamedPipeOrADeviceIsNoLevelFileAndNothingWaits)
{
    // Opening a FIFO for reading blocks until a writer appears. The load therefore runs in a child
    // process with a 10-second limit.
    ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0644), 0);
    written.push_back(dir + "/pipe");
    const char* cases[] = {"pipe", "/dev/zero"};
    for (const char* name : cases) {
        SCOPED_TRACE(name);
        // A name starting with '/' is used as an absolute path; any other name is taken inside
        // dir.
        std::string path = name[0] == '/' ? name : dir + "/" + name;
        fillLevel(4, 5);
        int status = statusOfChild(10, [&] {
            testing::internal::CaptureStdout();
            testing::internal::CaptureStderr();
            loadLevel(path.c_str(), 4);
            std::string out = testing::internal::GetCapturedStdout();
            std::string err = testing::internal::GetCapturedStderr();
            bool said = out == "ACHTUNG: Datei konnte nicht geoeffnet werden" &&
                        err == "The file \"" + path + "\" is not a regular file; it is not read.\n";
            // The child reports through its exit code: 0 means both messages were right and level
            // 4 is all zero, 2 means the level was not emptied, 3 means the messages were wrong.
            // _exit skips the exit handlers the child inherited.
            _exit(said ? (levelHolds(4, 0) ? 0 : 2) : 3);
        });
        EXPECT_EQ(status, 0) << "-1: the load waited; 2: the level was not emptied; 3: not said";
    }
}

TEST_F(LevelFiles, AWordThatNeverEndsStopsTheReadingAtAFixedLimit)
{
    // 64 GB of one word (a sparse file, so nothing is written): reading it
    // all would take minutes.
    std::string path = write("endless", "");
    // Growing an empty file with truncate makes a hole that reads as zero bytes. Zero bytes are
    // not white space, so the whole file is one 64 GiB word.
    ASSERT_EQ(truncate(path.c_str(), 64LL << 30), 0);
    fillLevel(4, 5);
    int status = statusOfChild(10, [&] {
        load(path, 4);
        _exit(levelHolds(4, 0) ? 0 : 2);
    });
    EXPECT_EQ(status, 0) << "-1: the reader did not stop; 2: the level was not emptied";

    // The limit is far beyond a real level: words after 900 KB of spaces
    // still count.
    std::string padded(900 * 1024, ' ');
    padded += "5 6\n";
    load(write("padded", padded), 4);
    EXPECT_EQ(mapCell(4, 0, 0), 5);
    EXPECT_EQ(mapCell(4, 0, 1), 6);
    EXPECT_EQ(mapCell(4, 0, 2), 0);
}

TEST_F(LevelFiles, NewGameLoadsTheFilesNamedByTheLevelNumbers)
{
    write("1", "10 20 30 1 2 3\n");
    write("20", "0 0 0 4\n");
    ASSERT_EQ(chdir(dir.c_str()), 0);
    testing::internal::CaptureStdout();
    newGame(*world);
    std::string printed = testing::internal::GetCapturedStdout();
    // Levels 2..19 are missing: one message each, no line ends.
    std::string message = "ACHTUNG: Datei konnte nicht geoeffnet werden";
    std::string expected;
    // Files 2..19 do not exist, which gives 18 messages joined with nothing between them. File 20
    // exists, so it adds no message.
    for (int i = 2; i <= 19; i++) expected += message;
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(gs->backColour, platformMapRGB(10, 20, 30));
    EXPECT_EQ(mapCell(1, 0, 0), 0);  // the colour cells are emptied
    EXPECT_EQ(mapCell(1, 0, 3), 1);
    EXPECT_EQ(mapCell(1, 0, 5), 3);
    EXPECT_EQ(mapCell(20, 0, 3), 4);
}

using BackColour = GameFixture;

// The last case shows the masking: 292 & 255 = 36, 731 & 255 = 219 and 853 & 255 = 85.
TEST_F(BackColour, ColourCellsBecomeTheBackColourAndThenEmpty)
{
    struct Case {
        int red, green, blue, r8, g8, b8;
    };
    const Case cases[] = {
        {255, 0, 255, 255, 0, 255},
        {0, 0, 0, 0, 0, 0},
        {73, 146, 170, 73, 146, 170},
        {256 + 36, 512 + 219, 768 + 85, 36, 219, 85},  // only the low 8 bits count
    };
    for (const Case& c : cases) {
        put(0, 0, c.red);
        put(0, 1, c.green);
        put(0, 2, c.blue);
        // Cell (0,3) holds 17 to show that only the first three cells are emptied.
        put(0, 3, 17);
        setBackColour(*gs);
        EXPECT_EQ(gs->backColour, platformMapRGB(c.r8, c.g8, c.b8)) << c.red << " " << c.green << " " << c.blue;
        EXPECT_EQ(mapCell(1, 0, 0), 0);
        EXPECT_EQ(mapCell(1, 0, 1), 0);
        EXPECT_EQ(mapCell(1, 0, 2), 0);
        EXPECT_EQ(mapCell(1, 0, 3), 17);
    }
    EXPECT_EQ(platformMapRGB(255, 0, 255), 227u);
}

TEST_F(BackColour, SecondCallWithoutReloadGivesBlack)
{
    put(0, 0, 219);
    put(0, 1, 182);
    put(0, 2, 85);
    setBackColour(*gs);
    EXPECT_NE(gs->backColour, platformMapRGB(0, 0, 0));
    setBackColour(*gs);
    EXPECT_EQ(gs->backColour, platformMapRGB(0, 0, 0));
}

TEST_F(BackColour, ReadsTheCurrentLevelOnly)
{
    put(0, 0, 255, 1);
    put(0, 0, 36, 2);
    // put's fourth argument picks the level. The colour is read from gs->level only, so level 1's
    // cell keeps its 255.
    gs->level = 2;
    setBackColour(*gs);
    EXPECT_EQ(gs->backColour, platformMapRGB(36, 0, 0));
    EXPECT_EQ(mapCell(1, 0, 0), 255);
}

using TakenCoins = GameFixture;

TEST_F(TakenCoins, RestoreEmptiesTakenCellsOfTheCurrentLevelOnly)
{
    put(5, 10, 37);
    put(5, 11, 37);
    put(0, 0, 37);
    put(12, 399, 37);
    put(5, 10, 37, 2);
    // takenCoins is indexed by row * 400 + column. (12,399) gives 5199, the last cell. Only marked
    // cells of the current level are emptied: (5,11) is unmarked and keeps 37, and level 2's
    // (5,10) also keeps 37.
    gs->takenCoins[5 * 400 + 10] = 1;
    gs->takenCoins[0] = 1;
    gs->takenCoins[12 * 400 + 399] = 1;
    restoreTakenCoins(*gs);
    EXPECT_EQ(mapCell(1, 5, 10), 0);
    EXPECT_EQ(mapCell(1, 0, 0), 0);
    EXPECT_EQ(mapCell(1, 12, 399), 0);
    EXPECT_EQ(mapCell(1, 5, 11), 37);
    EXPECT_EQ(mapCell(2, 5, 10), 37);
    // The record of taken coins is kept.
    EXPECT_EQ(gs->takenCoins[5 * 400 + 10], 1);
    EXPECT_EQ(gs->takenCoins[12 * 400 + 399], 1);
}

using MapCells = GameFixture;

TEST_F(MapCells, OutsideTheMapEveryCellIsEmpty)
{
    // Fill the neighbours that a careless index would land on.
    for (int level = 0; level <= LEVEL_COUNT; level++)
        for (int r = 0; r < LEVEL_ROWS; r++)
            for (int c = 0; c < LEVEL_COLUMNS; c++) LevelMaps[level * LEVEL_CELLS + r * 400 + c] = 5;
    struct Case {
        int level, row, column;
    };
    const Case outside[] = {
        {1, 0, 400},     {1, 0, -1}, {1, 13, 0},  {1, -1, 0}, {1, 12, 400},  {1, 5, 100000},
        {1, -100000, 3}, {0, -1, 0}, {20, 13, 0}, {21, 0, 0}, {-1, 12, 399},
    };
    for (const Case& c : outside) {
        EXPECT_EQ(mapCell(c.level, c.row, c.column), 0) << c.level << " " << c.row << " " << c.column;
        setMapCell(c.level, c.row, c.column, 9);  // ignored
    }
    // A scan of the whole array confirms that none of the ignored writes of 9 landed anywhere.
    for (int i = 0; i < (LEVEL_COUNT + 1) * LEVEL_CELLS; i++) ASSERT_EQ(LevelMaps[i], 5) << i;
    EXPECT_EQ(mapCell(1, 12, 399), 5);
    EXPECT_EQ(mapCell(20, 0, 0), 5);
}

}  // namespace
