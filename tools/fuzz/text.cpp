// A text page: the bytes are both pages' files. Each page is shown, scrolled
// to its end and left, so every line read is drawn.
#include <unistd.h>
#include "fuzz_support.h"
#include "frontend/frontend.h"
#include "platform/fake_platform.h"
#include "core/world.h"
#include "core/input.h"
#include "core/resources.h"

static int scrollPresses;

// Down through the whole page, then Start.
static int scrollThenLeave() { return scrollPresses-- > 0 ? MENU_NEXT : MENU_SELECT; }

KAVRIN_FUZZ_TARGET(text)
{
    fuzzSetUpGame();
    fuzzHideBackdrop();
    fuzzWriteFile("instructions.txt", data, size);
    fuzzWriteFile("about.txt", data, size);
    int (*saved)() = menuButtonOverride;
    menuButtonOverride = scrollThenLeave;
    GameState& gs = fuzzWorld().gs;
    resetBackdrop(gs);
    scrollPresses = 40;
    showInstructions(gs);
    scrollPresses = 40;
    showAbout(gs);
    menuButtonOverride = saved;
    fakeReset();
    fake().recording = false;
    return 0;
}
