// The title sequence, shown once per program run, and the main menu.
#include "frontend/frontend.h"
#include "core/game_state.h"
#include "core/frame_clock.h"
#include "core/input.h"
#include "core/resources.h"
#include "platform/platform.h"
#include "font/text.h"
#include "sound/sound.h"

bool titleShown = false;

enum {
    IMAGE_MAKER_LOGO = 99,    // "dorvane.bmp"
    IMAGE_FIRST_PANEL = 170,  // "menu1.bmp" .. "menu4.bmp"
    IMAGE_LOGO = 179,         // "logo.bmp"
    ENTRY_START = 0,
    ENTRY_INSTRUCTIONS = 1,
    ENTRY_ABOUT = 2,
    ENTRY_QUIT = 3,
    TITLE_START = 260,
    // The scroll position at which the second logo rests at y 4, where the
    // menu draws it: the title hands over without a jump.
    TITLE_END = -1036
};

struct StoryLine {
    int offset;
    const char* text;
};

// The trailing spaces are part of the game's own lines.
static const StoryLine STORY[] = {
    {800, "A big machine has taken control of Kavrin's world."},
    {820, "All his friends have been caught in metal cages"},
    {840, "and the only possibility to free them again  "},
    {860, "is to find the button that turns it off... "},
};

static void gainMenuPoints(GameState& gs, int points)
{
    gainPoints(gs, points);
    formatScore(gs);
}

// Text lines vanish once they reach the top edge; the pictures are drawn at
// every position and left to the screen's clipping.
static void drawTextAbove0(int x, int y, const char* text)
{
    if (y > 0) drawText(x, y, text);
}

static void runTitle(GameState& gs)
{
    int s = TITLE_START;
    int half = 0;
    for (;;) {
        frameStart();
        int button = readMenuButton();
        if (quitRequested) return;
        drawBackdrop(gs);
        half += 1;
        if (half == 2) {
            s -= 1;
            half = 0;
        }
        platformBlit(SpriteImages[IMAGE_MAKER_LOGO], 138, s);
        drawTextAbove0(135, s + 200, "presents");
        drawTextAbove0(90, s + 400, "an Ulvadan game");
        platformBlit(SpriteImages[IMAGE_LOGO], 95, s + 600);
        for (const StoryLine& line : STORY) drawTextAbove0(10, s + line.offset, line.text);
        platformBlit(SpriteImages[IMAGE_LOGO], 95, s + 1040);
        platformFlip();
        frameWait(10);
        // Only select and leave skip the title; up and down do not.
        if (s == TITLE_END || button == MENU_SELECT || button == MENU_LEAVE) return;
    }
}

int runMenu(GameState& gs)
{
    // A closed window ends the program through the quit entry's answer.
    if (quitRequested) return MENU_CHOICE_QUIT;
    resetBackdrop(gs);
    startTrack(1);  // "musik1.mid", looping
    if (!titleShown) {
        runTitle(gs);
        // A skipped title counts as shown, and the press that skipped it
        // selects nothing in the menu.
        titleShown = true;
        if (quitRequested) return MENU_CHOICE_QUIT;
    }
    slidePanelIn(ENTRY_START, gs);
    int entry = ENTRY_START;
    for (;;) {
        frameStart();
        drawBackdrop(gs);
        int button = readMenuButton();
        if (quitRequested) return MENU_CHOICE_QUIT;
        if (button == MENU_SELECT) {
            // Every press in the menu pays: the points go to the game that
            // is about to start and count toward its first extra life.
            gainMenuPoints(gs, 2);
            if (entry == ENTRY_START || entry == ENTRY_QUIT) {
                slidePanelOut(entry, gs);
                return entry == ENTRY_START ? MENU_CHOICE_START : MENU_CHOICE_QUIT;
            }
            slidePanelOut(entry, gs);
            if (entry == ENTRY_INSTRUCTIONS)
                showInstructions(gs);
            else
                showAbout(gs);
            if (quitRequested) return MENU_CHOICE_QUIT;
            slidePanelIn(entry, gs);
            // The frame goes on with the same entry, drawn below.
        } else if (button == MENU_PREVIOUS) {
            entry -= 1;
            gainMenuPoints(gs, 1);
            if (entry < ENTRY_START) entry = ENTRY_QUIT;
        } else if (button == MENU_NEXT) {
            entry += 1;
            gainMenuPoints(gs, 1);
            if (entry > ENTRY_QUIT) entry = ENTRY_START;
        }
        platformBlit(SpriteImages[IMAGE_FIRST_PANEL + entry], 100, 40);
        platformBlit(SpriteImages[IMAGE_LOGO], 95, 4);
        drawText(130, 165, "score:");
        drawText(175, 165, gs.scoreText);
        platformFlip();
        frameWait(10);
    }
}
