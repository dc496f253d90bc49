// Measures the play frame's own work: 1,000 frames of play on a busy screen
// (every cell of the window filled, a third of them foreground tiles, coins,
// the HUD), drawn for real with the platform's blitter onto an in-memory 8-bit screen,
// on the virtual clock. Run it under callgrind to count instructions:
//   valgrind --tool=callgrind --instr-atstart=no kavrin-bench GAME_FOLDER
// Only the frames are counted (the loading is not). On ARM, under qemu, the
// plugin of tools/armcount counts each frame between calls of
// kavrinFrameEdge and names the busiest (scripts/test-arm runs it).
#include <cstdio>
#include <unistd.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
// Without valgrind's headers (the ARM build) the frames simply run.
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif
#include "platform/fake_platform.h"
#include "platform/sdl_drawing.h"
#include "core/world.h"
#include "shell/resets.h"
#include "shell/play_loop.h"
#include "core/resources.h"
#include "shell/startup.h"
#include "world/level.h"

static World world;

// Called before each frame and after the last: where the ARM count's frames
// begin and end.
extern "C" __attribute__((noinline)) void kavrinFrameEdge() { __asm__ volatile(""); }

static const int BUSY_TILES[] = {1, 3, 4, 10, 13, 14, 15, 16, 17, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70};

int main(int argc, char** argv)
{
    if (argc > 1 && chdir(argv[1]) != 0) {
        fprintf(stderr, "kavrin-bench: cannot enter %s\n", argv[1]);
        return 2;
    }
    int frames = argc > 2 ? atoi(argv[2]) : 1000;
    fake().recording = false;
    randomSeedOverride = 1;
    initVideo();
    loadFont();
    openAudioDevice();
    newGame(world);
    // A busy level: nothing empty in rows 1..9 where the hero walks through
    // passable decorations, foreground tiles every third cell, coins, and a
    // floor below.
    int level = world.gs.level;
    for (int row = 0; row < LEVEL_ROWS; row++)
        for (int column = 0; column < LEVEL_COLUMNS; column++) {
            int code;
            if (row >= 11)
                code = BUSY_TILES[column % 9];
            else if ((row + column) % 3 == 0)
                code = 80 + (column % 2);
            else if ((row * 7 + column) % 5 == 0)
                code = TILE_COIN;
            else
                code = BUSY_TILES[9 + (row + column) % 10];
            setMapCell(level, row, column, code);
        }
    world.gs.coins = 19;
    startPlay(world);
    // Walk right the whole time.
    fakePush(EVENT_BUTTON_DOWN, 6);

    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < frames && world.gs.playing == 1; i++) {
        kavrinFrameEdge();
        playFrame(world);
    }
    kavrinFrameEdge();
    CALLGRIND_STOP_INSTRUMENTATION;
    printf("frames %d scrollX %d\n", frames, world.gs.scrollX);
    printf("prepared image rows: %zu bytes\n", preparedImageBytes());
    return 0;
}
