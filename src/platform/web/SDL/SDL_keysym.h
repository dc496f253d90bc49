// SDL 1.2's key symbols that the desktop's key table names, with SDL 1.2's
// numbers, and its modifier bits. Any other key of SDL 1.2 is its number.
#pragma once

enum SDLKey {
    SDLK_UNKNOWN = 0,
    SDLK_TAB = 9,
    SDLK_PAUSE = 19,
    SDLK_RETURN = 13,
    SDLK_ESCAPE = 27,
    SDLK_SPACE = 32,
    SDLK_1 = 49,
    SDLK_2 = 50,
    SDLK_3 = 51,
    SDLK_4 = 52,
    SDLK_p = 112,
    SDLK_x = 120,
    SDLK_z = 122,
    SDLK_KP_ENTER = 271,
    SDLK_UP = 273,
    SDLK_DOWN = 274,
    SDLK_RIGHT = 275,
    SDLK_LEFT = 276,
    SDLK_RSHIFT = 303,
    SDLK_LSHIFT = 304,
    SDLK_RALT = 307,
    SDLK_LALT = 308,
    SDLK_LAST = 323
};

enum SDLMod { KMOD_NONE = 0x0000, KMOD_LSHIFT = 0x0001, KMOD_RSHIFT = 0x0002, KMOD_LALT = 0x0100, KMOD_RALT = 0x0200 };
#define KMOD_ALT (KMOD_LALT | KMOD_RALT)
