// A level file: the bytes are level 1's file. The game reads it at a new
// game, then plays 120 frames running right with a few jumps, so the cells'
// codes (whatever numbers the file holds) reach the drawing, the objects and
// the hero's probes.
#include <cstring>
#include <unistd.h>
#include "fuzz_support.h"
#include "platform/fake_platform.h"
#include "core/world.h"
#include "shell/play_loop.h"
#include "shell/resets.h"

KAVRIN_FUZZ_TARGET(level)
{
    fuzzSetUpGame();
    fuzzWriteFile("1", data, size);
    unlink("scr");
    World& world = fuzzWorld();
    memset(&world, 0, sizeof world);
    newGame(world);
    startPlay(world);
    fakePush(EVENT_BUTTON_DOWN, BUTTON_RIGHT);
    fakePush(EVENT_BUTTON_DOWN, BUTTON_L);
    for (int frame = 0; frame < 120 && world.gs.playing == 1; frame++) {
        if (frame % 30 == 10) fakePush(EVENT_BUTTON_DOWN, BUTTON_R);
        if (frame % 30 == 25) fakePush(EVENT_BUTTON_UP, BUTTON_R);
        playFrame(world);
    }
    // Level 1's file goes back to empty, so the whole-game target does not
    // find this input's map when it plays through level 1.
    fuzzWriteFile("1", nullptr, 0);
    fakeReset();
    fake().recording = false;
    return 0;
}
