// Everything drawn outside the level itself: the moving backdrop and the
// sliding panels, the title and main menu, the text pages, the score screens,
// the ending and the heads-up display.
#pragma once

struct GameState;

// Backdrop and panels.
void drawBackdrop(GameState& gs);
void resetBackdrop(GameState& gs);
// One frame of a panel (a sprite slot; below 0 none) sliding over the
// backdrop at (x, y). The slides read no buttons: presses made meanwhile
// wait in the queue for the next screen frame that reads them.
void slidingPanelFrame(int image, int x, int y, GameState& gs);
void slidePanelIn(int panel, GameState& gs);
void slidePanelOut(int panel, GameState& gs);

// Title and menu: answers MENU_CHOICE_START or MENU_CHOICE_QUIT.
enum { MENU_CHOICE_START = 0, MENU_CHOICE_QUIT = 3 };
extern bool titleShown;
int runMenu(GameState& gs);

// Text pages.
void showInstructions(GameState& gs);
void showAbout(GameState& gs);

// Score screens.
void showLevelFinished(GameState& gs);
void showGameOver(GameState& gs);

// The ending after the last boss.
void playEnding();

// Heads-up display.
void drawHud(const GameState& gs);
