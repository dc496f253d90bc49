// How SDL's events become the console's button numbers on a desktop: keys,
// and a gamepad in the layout SDL's game-controller database gives every
// known pad. A pure function over the SDL event and a small record, so the
// real platform layer and the tests run the very same code.
#pragma once
#include <cstdint>
#include "platform/platform.h"

union SDL_Event;

// Which numbers joystick 0 reports. The handheld's own controls already give
// the console's numbers; a desktop pad comes in the game-controller layout.
enum PadLayout { PAD_CONSOLE = 0, PAD_GAME_CONTROLLER = 1 };

// What is held right now, so that a button held from two places (the d-pad
// and the stick, a key and the pad) is pressed once and released once, when
// the last of them lets go.
struct EventMapState {
    uint64_t holders[32];  // per console button: one bit per source holding it
    int8_t stick[2];       // left stick x and y: -1, 0 or 1 past the dead zone
    uint8_t trigger[2];    // left and right trigger pulled
    uint8_t hat;           // the last hat position (SDL_HAT_ bits)
};

// At most this many events come from one SDL event (a hat moved from one
// diagonal to the opposite one).
enum { MAX_MAPPED_EVENTS = 4 };

// The platform's own requests, which never reach the game.
enum { EVENT_TOGGLE_FULLSCREEN = 98 };

void resetEventMap(EventMapState& st);
// Writes the events that one SDL event gives into out and answers how many
// (0 for an event the game does not see, such as a stick moved inside the
// dead zone).
int mapEvent(EventMapState& st, const SDL_Event& e, PadLayout layout, InputEvent out[MAX_MAPPED_EVENTS]);

// Asks the compat library to present joysticks through SDL's game-controller
// database, unless the player chose otherwise. It is read at SDL_Init.
void requestGameControllerLayout();

// The window's scale for a desktop of this size (1 at least).
int windowScale(int desktopW, int desktopH);
