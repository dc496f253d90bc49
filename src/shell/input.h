// The console's buttons, as joystick 0 reports them (the desktop keys are
// mapped onto the same numbers by the platform layer).
#pragma once

struct GameState;

enum Button {
    BUTTON_UP = 0,
    BUTTON_LEFT = 2,
    BUTTON_DOWN = 4,
    BUTTON_RIGHT = 6,
    BUTTON_START = 8,
    BUTTON_SELECT = 9,
    BUTTON_L = 10,
    BUTTON_R = 11,
    BUTTON_A = 12,
    BUTTON_B = 13,
    BUTTON_X = 14,
    BUTTON_Y = 15,
    BUTTON_GIVE_UP = 27
};

// What the menu reader answers.
enum MenuButton {
    MENU_NONE = 0,
    MENU_SELECT = 1,
    MENU_PREVIOUS = 2,
    MENU_NEXT = 3,
    MENU_LEAVE = 5
};

// The play loop's event step: held flags and one-shot actions.
void readPlayEvents(GameState& gs);
// The first recognised press waiting in the queue, or MENU_NONE.
int readMenuButton();

// Set when the window is closed on a desktop while a screen outside play
// reads the buttons; the menu then ends the program.
extern bool quitRequested;
// Tools that drive the game without a player may answer the menu reader.
extern int (*menuButtonOverride)();
