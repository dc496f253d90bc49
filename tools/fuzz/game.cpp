// The whole game: a small level map plus a button script, played through the
// real play loop on the fake platform: at least 400 frames, and on while the
// script lasts and 100 frames after its last event, up to 6000 frames, so a
// long script (scripts/fuzz allows 4 KB, with a dictionary of moves) is a
// long play.
//
// Bytes: [0] the level (1..20); [1..416] the cells of rows 0..12, columns
// 0..31 (row by row; a byte is the tile code, the last few stand for codes
// no level uses); the level continues with a floor. The rest is the script,
// one byte an event: bits 5..7 are the frames to play before it, bit 4 makes
// it a release, bits 0..3 the button.
//
// Whatever the map and the buttons, the hero's record stays in its ranges;
// the target stops at the first frame that leaves them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include "fuzz_support.h"
#include "platform/fake_platform.h"
#include "core/world.h"
#include "shell/play_loop.h"
#include "shell/resets.h"
#include "world/level.h"

enum {
    MAP_COLUMNS = 32,
    MAP_BYTES = LEVEL_ROWS * MAP_COLUMNS,
    MIN_FRAMES = 400,
    FRAMES_AFTER_SCRIPT = 100,
    MAX_FRAMES = 6000,
    QUIT = -1,
    OTHER = -2
};

static const int BUTTONS[16] = {BUTTON_UP,      BUTTON_LEFT, BUTTON_DOWN, BUTTON_RIGHT, BUTTON_START, BUTTON_SELECT,
                                BUTTON_L,       BUTTON_R,    BUTTON_A,    BUTTON_B,     BUTTON_X,     BUTTON_Y,
                                BUTTON_GIVE_UP, QUIT,        1,           OTHER};

static int codeFor(uint8_t byte)
{
    static const int unusual[6] = {88, 180, 300, 4095, 32767, 65535};
    return byte < 250 ? byte : unusual[byte - 250];
}

static void writeLevelFile(int level, const uint8_t* cells, size_t count)
{
    std::string text;
    text.reserve(LEVEL_CELLS * 3);
    char word[8];
    for (int row = 0; row < LEVEL_ROWS; row++) {
        for (int column = 0; column < LEVEL_COLUMNS; column++) {
            size_t k = (size_t)row * MAP_COLUMNS + column;
            int code = 0;
            if (column < MAP_COLUMNS)
                code = k < count ? codeFor(cells[k]) : 0;
            else if (row >= 11)
                code = 1;
            snprintf(word, sizeof word, "%d ", code);
            text += word;
        }
        text += '\n';
    }
    char name[8];
    snprintf(name, sizeof name, "%d", level);
    fuzzWriteFile(name, (const uint8_t*)text.data(), text.size());
}

// The same ranges as the soak's (tools/soak/soak.sh says where they come
// from); this map is only 32 columns wide, so the right end is not reached.
static void checkRanges(const GameState& gs, int frame)
{
    bool ok = gs.coins >= 0 && gs.coins <= 20 && gs.lives >= -1 && gs.scrollX >= -4 && gs.scrollX <= 6090 &&
              gs.heroY >= -358 && gs.heroY <= 174;
    for (int side = SIDE_LEFT; side <= SIDE_BOTTOM; side++) ok = ok && gs.armour[side] >= 0 && gs.armour[side] <= 2;
    if (ok) return;
    fprintf(stderr, "out of range after frame %d: coins %d lives %d scrollX %d heroY %d armour %d %d %d %d\n", frame,
            gs.coins, gs.lives, gs.scrollX, gs.heroY, gs.armour[1], gs.armour[2], gs.armour[3], gs.armour[4]);
    abort();
}

KAVRIN_FUZZ_TARGET(game)
{
    fuzzSetUpGame();
    if (size < 1) return 0;
    int level = 1 + data[0] % LEVEL_COUNT;
    size_t cells = size - 1 < (size_t)MAP_BYTES ? size - 1 : (size_t)MAP_BYTES;
    writeLevelFile(level, data + 1, cells);
    const uint8_t* script = data + 1 + cells;
    size_t scriptSize = size - 1 - cells;
    unlink("scr");

    World& world = fuzzWorld();
    memset(&world, 0, sizeof world);
    newGame(world);
    for (int l = 1; l < level; l++) nextLevel(world, false);
    startPlay(world);

    size_t next = 0;
    int wait = scriptSize ? script[0] >> 5 : 0;
    int lastEventFrame = 0;
    for (int frame = 1; frame <= MAX_FRAMES && world.gs.playing == 1; frame++) {
        if (frame > MIN_FRAMES && next >= scriptSize && frame > lastEventFrame + FRAMES_AFTER_SCRIPT) break;
        while (next < scriptSize && wait == 0) {
            lastEventFrame = frame;
            uint8_t b = script[next++];
            int button = BUTTONS[b & 15];
            if (button == QUIT)
                fakePush(EVENT_QUIT);
            else if (button == OTHER)
                fakePush(EVENT_OTHER);
            else
                fakePush((b & 16) ? EVENT_BUTTON_UP : EVENT_BUTTON_DOWN, button);
            if (next < scriptSize) wait = script[next] >> 5;
        }
        if (wait > 0) wait--;
        playFrame(world);
        checkRanges(world.gs, frame);
    }
    // The level's file goes back to empty, so the next input's game does not
    // find this one's map on a level it reaches.
    char name[8];
    snprintf(name, sizeof name, "%d", level);
    fuzzWriteFile(name, nullptr, 0);
    fakeReset();
    fake().recording = false;
    return 0;
}
