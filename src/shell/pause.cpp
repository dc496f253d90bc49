#include "shell/pause.h"
#include "shell/input.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/resources.h"
#include "platform/platform.h"
#include "font/sfont.h"
#include "font/text.h"

int pauseRequested = 0;
void (*pauseFrameHook)(int) = nullptr;
static int pauseFrames = 0;

// A pause frame only has to notice a key and keep the window showing the
// picture: a slower pace leaves the processor to the rest of the desktop.
enum { PAUSE_FRAME_MS = 40 };

int pauseEvent(GameState& gs, const InputEvent& event)
{
    switch (event.type) {
    case EVENT_BUTTON_DOWN: return event.button == BUTTON_PAUSE || event.button == BUTTON_START;
    case EVENT_BUTTON_UP: releasePlayButton(gs, event.button); return 0;
    case EVENT_QUIT: gs.playing = 0; return 1;
    default: return 0;
    }
}

void beginPause(GameState&)
{
    pauseFrames = 0;
    platformPauseSound();
    // The screen now holds the cleared start of the next frame; the play
    // picture kept at the flip takes its place until play goes on.
    platformSwapPicture();
    if (gameFont) {
        const char* text = "PAUSED";
        drawText(160 - TextWidth(gameFont, text) / 2, 95, text);
    }
}

int pauseFrame(GameState& gs)
{
    frameStart();
    pauseFrames++;
    if (pauseFrameHook) pauseFrameHook(pauseFrames);
    InputEvent event;
    while (platformPollEvent(&event))
        if (pauseEvent(gs, event)) return 0;
    // Shown again every frame: a window brought back from the task bar has
    // to be drawn anew.
    platformFlip();
    frameWait(PAUSE_FRAME_MS);
    return 1;
}

void endPause(GameState&)
{
    platformSwapPicture();
    platformResumeSound();
    pauseRequested = 0;
}

void runPause(GameState& gs)
{
    beginPause(gs);
    platformFlip();
    while (pauseFrame(gs)) {}
    endPause(gs);
}
