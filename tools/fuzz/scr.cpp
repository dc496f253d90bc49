// The high-score file: the bytes are "scr". The level-finished screen reads
// it; the game-over screen reads it and, when the score beats it, saves.
#include <unistd.h>
#include "fuzz_support.h"
#include "frontend/frontend.h"
#include "platform/fake_platform.h"
#include "core/world.h"
#include "core/resources.h"

KAVRIN_FUZZ_TARGET(scr)
{
    fuzzSetUpGame();
    fuzzHideBackdrop();
    GameState& gs = fuzzWorld().gs;
    resetBackdrop(gs);
    fuzzWriteFile("scr", data, size);
    gs.score = 123456;
    gs.timeLeft = 3;
    formatScore(gs);
    showLevelFinished(gs);
    fuzzWriteFile("scr", data, size);
    showGameOver(gs);
    unlink("scr");
    fakeReset();
    fake().recording = false;
    return 0;
}
