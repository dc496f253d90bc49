// The instructions and about pages: one page runner, two sets of numbers.
#include <cstdio>
#include "frontend/frontend.h"
#include "core/game_state.h"
#include "core/frame_clock.h"
#include "core/input.h"
#include "core/resources.h"
#include "platform/platform.h"
#include "platform/data_file.h"
#include "font/text.h"

enum {
    MAX_PAGE_LINES = 34,
    // The widest line read (49 characters) and its terminating zero.
    MAX_LINE_SLOT = 50,
    PAGE_SLIDE_STEP = 5,
    PAGE_LINE_SPACING = 10
};

struct PageLayout {
    const char* file;
    int lines;      // lines read; later ones are ignored
    int lineChars;  // characters per bounded read
    int image;
    int frameX;
    int restY;
    int startY;   // above the screen, before sliding in
    int visible;  // lines in the window
    int textX;
    int firstLineY;
    bool readBeforeSlide;  // the instructions read their file first, the about page after sliding in
};

enum { PAGE_INSTRUCTIONS = 0, PAGE_ABOUT = 1 };

static constexpr PageLayout PAGES[2] = {
    //  file               lines chars image  x  restY startY visible textX firstY readFirst
    {"instructions.txt", 34, 49, 175, 10, 5, -215, 17, 18, 13, true},
    {"about.txt", 23, 30, 176, 60, 30, -160, 12, 68, 38, false},
};

// The line slots are shared by both pages and must hold either.
static_assert(PAGES[PAGE_INSTRUCTIONS].lines <= MAX_PAGE_LINES && PAGES[PAGE_ABOUT].lines <= MAX_PAGE_LINES,
              "page lines");
static_assert(PAGES[PAGE_INSTRUCTIONS].lineChars < MAX_LINE_SLOT && PAGES[PAGE_ABOUT].lineChars < MAX_LINE_SLOT,
              "line slot");

struct PageText {
    char lines[MAX_PAGE_LINES][MAX_LINE_SLOT];
};

static void readPage(const PageLayout& page, PageText& text)
{
    // Lines the file does not supply stay empty, so a short or missing file
    // shows blank lines rather than whatever the memory held.
    for (int i = 0; i < MAX_PAGE_LINES; i++) text.lines[i][0] = '\0';
    FILE* file = openDataFile(page.file);
    if (!file) {
        reportUnopenedFile();
        return;
    }
    // Each read takes at most lineChars characters: a longer line is split
    // and its rest becomes the next line. The line break stays in the slot
    // and is drawn as a space.
    for (int i = 0; i < page.lines; i++) {
        if (!fgets(text.lines[i], page.lineChars + 1, file)) {
            text.lines[i][0] = '\0';
            break;
        }
    }
    fclose(file);
}

static void showPage(const PageLayout& page, GameState& gs)
{
    static PageText text;
    if (page.readBeforeSlide) readPage(page, text);
    int y = page.startY;
    while (y < page.restY) {
        y += PAGE_SLIDE_STEP;
        slidingPanelFrame(page.image, page.frameX, y, gs);
    }
    if (!page.readBeforeSlide) readPage(page, text);

    int first = 0;
    int last = page.visible - 1;
    int button;
    do {
        frameStart();
        button = readMenuButton();
        drawBackdrop(gs);
        if (button == MENU_PREVIOUS && first > 0) {
            first -= 1;
            last -= 1;
        }
        if (button == MENU_NEXT && last <= page.lines - 2) {
            first += 1;
            last += 1;
        }
        for (int j = first; j <= last; j++)
            drawText(page.textX, page.firstLineY + PAGE_LINE_SPACING * (j - first), text.lines[j]);
        // The frame goes over the lines: its opaque parts cover them and the
        // text shows only through its window.
        platformBlit(SpriteImages[page.image], page.frameX, page.restY);
        platformFlip();
        frameWait(10);
    } while (button != MENU_SELECT && button != MENU_LEAVE);

    // A closed window leaves at once: the program is about to end.
    if (quitRequested) return;
    while (y > page.startY) {
        y -= PAGE_SLIDE_STEP;
        slidingPanelFrame(page.image, page.frameX, y, gs);
    }
}

void showInstructions(GameState& gs) { showPage(PAGES[PAGE_INSTRUCTIONS], gs); }
void showAbout(GameState& gs) { showPage(PAGES[PAGE_ABOUT], gs); }
