// Desktop keys produce the console's button numbers, so the game sees one set
// of buttons whether it runs on the handheld or on a keyboard.
#include <SDL/SDL_keysym.h>
#include "platform/platform.h"

struct KeyButton { int key; int button; };

static const KeyButton KEY_BUTTONS[] = {
    {SDLK_UP, 0},     {SDLK_LEFT, 2},  {SDLK_DOWN, 4},   {SDLK_RIGHT, 6},
    {SDLK_RETURN, 8}, {SDLK_KP_ENTER, 8},
    {SDLK_TAB, 9},
    {SDLK_LSHIFT, 10}, {SDLK_z, 10},
    {SDLK_SPACE, 11},  {SDLK_x, 11},
    {SDLK_1, 12}, {SDLK_2, 13}, {SDLK_3, 14}, {SDLK_4, 15},
    {SDLK_ESCAPE, 27},
};

int buttonForKey(int sdlKey)
{
    for (const KeyButton& kb : KEY_BUTTONS)
        if (kb.key == sdlKey) return kb.button;
    return -1;
}

int keySlot(int sdlKey)
{
    int n = (int)(sizeof KEY_BUTTONS / sizeof KEY_BUTTONS[0]);
    for (int i = 0; i < n; i++)
        if (KEY_BUTTONS[i].key == sdlKey) return i;
    return -1;
}
