// Placeholder screens until the front end lands.
#include "frontend/frontend.h"
#include "shell/game_state.h"

// Gives every front-end entry point a body that returns at once without drawing. runMenu always
// answers MENU_CHOICE_START, so the program goes straight into a game.
bool titleShown = false;
void drawBackdrop(GameState&) {}
void resetBackdrop(GameState&) {}
void slidePanelIn(int, GameState&) {}
void slidePanelOut(int, GameState&) {}
int runMenu(GameState&) { return MENU_CHOICE_START; }
void showInstructions(GameState&) {}
void showAbout(GameState&) {}
void showLevelFinished(GameState&) {}
void showGameOver(GameState&) {}
void playEnding() {}
