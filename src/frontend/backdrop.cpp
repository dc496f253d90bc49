// The moving lattice behind every screen outside play, and the menu panels
// that slide over it.
#include "frontend/frontend.h"
#include "core/game_state.h"
#include "core/frame_clock.h"
#include "core/resources.h"
#include "platform/platform.h"

enum {
    IMAGE_FIRST_PANEL = 170,  // "menu1.bmp" .. "menu4.bmp"
    IMAGE_BACKDROP = 174,     // "back.bmp"
    BACKDROP_ROWS = 11,
    BACKDROP_COPIES = 21,
    BACKDROP_SPACING = 60,
    PANEL_X = 100,
    PANEL_REST_Y = 40,
    PANEL_HIDDEN_Y = -124,
    PANEL_STEP = 4
};

void resetBackdrop(GameState& gs)
{
    for (int i = 0; i < BACKDROP_ROWS; i++) {
        gs.backdropX[i] = -60 - 20 * i;
        gs.backdropY[i] = 24 * i;
    }
}

void drawBackdrop(GameState& gs)
{
    // Nothing clears the screen first: these 231 copies are the whole
    // background of the screens that use it.
    for (int i = 0; i < BACKDROP_ROWS; i++)
        for (int j = 0; j < BACKDROP_COPIES; j++)
            platformBlit(SpriteImages[IMAGE_BACKDROP], gs.backdropX[i] + BACKDROP_SPACING * j, gs.backdropY[i]);
    // A row climbs one pixel a frame; at y -24 it is out of sight and starts
    // again below the bottom edge, so the lattice never runs out of rows.
    for (int i = 0; i < BACKDROP_ROWS; i++) {
        gs.backdropX[i] += 1;
        gs.backdropY[i] -= 1;
        if (gs.backdropY[i] == -24) {
            gs.backdropY[i] = 240;
            gs.backdropX[i] = -260;
        }
    }
}

void slidingPanelFrame(int image, int x, int y, GameState& gs)
{
    frameStart();
    drawBackdrop(gs);
    if (image >= 0) platformBlit(SpriteImages[image], x, y);
    platformFlip();
    frameWait(10);
}

// A menu panel number outside 0..3 slides nothing but still runs the frames.
static int panelImage(int panel) { return panel >= 0 && panel <= 3 ? IMAGE_FIRST_PANEL + panel : -1; }

void slidePanelIn(int panel, GameState& gs)
{
    int y = PANEL_HIDDEN_Y;
    while (y <= PANEL_REST_Y - 1) {
        y += PANEL_STEP;
        slidingPanelFrame(panelImage(panel), PANEL_X, y, gs);
    }
}

void slidePanelOut(int panel, GameState& gs)
{
    int y = PANEL_REST_Y;
    while (y > PANEL_HIDDEN_Y) {
        y -= PANEL_STEP;
        slidingPanelFrame(panelImage(panel), PANEL_X, y, gs);
    }
}
