// The menu reader, which every screen outside play uses; the play loop's own
// event step is in shell/input.h.
#pragma once

// What the menu reader answers.
enum MenuButton { MENU_NONE = 0, MENU_SELECT = 1, MENU_PREVIOUS = 2, MENU_NEXT = 3, MENU_LEAVE = 5 };

// The first recognised press waiting in the queue, or MENU_NONE.
int readMenuButton();

// Set when the window is closed on a desktop while a screen outside play
// reads the buttons; the menu then ends the program.
extern bool quitRequested;
// Tools that drive the game without a player may answer the menu reader.
extern int (*menuButtonOverride)();
