#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "world/level.h"
#include "core/game_state.h"
#include "platform/platform.h"
#include "platform/data_file.h"

uint16_t LevelMaps[(LEVEL_COUNT + 1) * LEVEL_CELLS];

void setMapCell(int level, int row, int column, int code)
{
    if (!insideMap(level, row, column)) return;
    LevelMaps[level * LEVEL_CELLS + row * LEVEL_COLUMNS + column] = (uint16_t)code;
}

// A level file is 5200 words of at most four digits, some 26 KB. Reading
// stops after this many bytes whatever the file holds, so a word that never
// ends (a huge file of one character) cannot keep the reader going: the
// cells after it stay empty, as after a short file's end.
enum { LEVEL_FILE_READ_LIMIT = 1 << 20 };

// The file is read a block at a time and taken apart in memory: a level is
// 5200 words, read at every new game and every lost life.
struct LevelReader {
    FILE* file;
    long bytesLeft;
    unsigned char block[4096];
    size_t have, next;
};

static int nextByte(LevelReader& reader)
{
    if (reader.next == reader.have) {
        if (reader.bytesLeft <= 0) return EOF;
        size_t want = reader.bytesLeft < (long)sizeof reader.block ? (size_t)reader.bytesLeft : sizeof reader.block;
        reader.have = fread(reader.block, 1, want, reader.file);
        reader.next = 0;
        // The end stays the end: asking again would cost a read of the file
        // for every cell still to fill after a short file's last word.
        if (reader.have < want) reader.bytesLeft = 0;
        if (reader.have == 0) return EOF;
        reader.bytesLeft -= (long)reader.have;
    }
    return reader.block[reader.next++];
}

// Space, tab, line feed, vertical tab, form feed and carriage return: the
// white space of a "%d" scan.
static bool isSpace(int c)
{
    return c >= 0 && c <= ' ' && ((UINT64_C(1) << c) & (UINT64_C(1) << ' ' | UINT64_C(0x3E00))) != 0;
}

// Reads one white-space separated word of at most `size` - 1 characters; the
// rest of a longer word is skipped, so an overlong word counts as the number
// its first characters give. Answers 0 at the end of the file.
static int readWord(LevelReader& reader, char* word, int size)
{
    int c;
    do {
        c = nextByte(reader);
    } while (isSpace(c));
    if (c == EOF) return 0;
    int n = 0;
    while (c != EOF && !isSpace(c)) {
        if (n < size - 1) word[n++] = (char)c;
        c = nextByte(reader);
    }
    word[n] = 0;
    return 1;
}

void loadLevel(const char* name, int level)
{
    if (level < 1 || level > LEVEL_COUNT) return;
    FILE* file = openDataFile(name);
    if (!file) {
        // The cells keep nothing of an earlier load: a missing file leaves an
        // empty level, as a short file leaves its missing cells empty.
        reportUnopenedFile();
        memset(&LevelMaps[level * LEVEL_CELLS], 0, sizeof(uint16_t) * LEVEL_CELLS);
        return;
    }
    LevelReader reader;
    reader.file = file;
    reader.bytesLeft = LEVEL_FILE_READ_LIMIT;
    reader.have = reader.next = 0;
    // Words in a level file are at most four characters long; the buffer
    // holds more so that a longer number still reads as itself up to here.
    // Its 15 digits need 64 bits: with a 32-bit long (ARM) strtol would
    // saturate and the cell would differ between machines.
    char word[16];
    for (int row = 0; row < LEVEL_ROWS; row++) {
        for (int column = 0; column < LEVEL_COLUMNS; column++) {
            word[0] = 0;
            readWord(reader, word, sizeof word);
            setMapCell(level, row, column, (int)(strtoll(word, nullptr, 10) & 0xFFFF));
        }
    }
    fclose(file);
}

void setBackColour(GameState& gs)
{
    int red = mapCell(gs.level, 0, 0) & 255;
    int green = mapCell(gs.level, 0, 1) & 255;
    int blue = mapCell(gs.level, 0, 2) & 255;
    gs.backColour = platformMapRGB(red, green, blue);
    setMapCell(gs.level, 0, 0, 0);
    setMapCell(gs.level, 0, 1, 0);
    setMapCell(gs.level, 0, 2, 0);
}

void restoreTakenCoins(GameState& gs)
{
    for (int row = 0; row < LEVEL_ROWS; row++)
        for (int column = 0; column < LEVEL_COLUMNS; column++)
            if (gs.takenCoins[row * LEVEL_COLUMNS + column]) setMapCell(gs.level, row, column, 0);
}
